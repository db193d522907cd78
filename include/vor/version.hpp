// The version of the vor library these headers are, for a consumer's #if:
// VOR_VERSION is MAJOR * 10000 + MINOR * 100 + PATCH (30100 for 3.1.0), as
// fmt's FMT_VERSION is. A minor or patch release keeps every public name of
// its major version and what its header promises. The build takes its
// version from here, so the CMake package, vor.pc and the packages say the
// same.
#pragma once

#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#define VOR_VERSION_MAJOR 3
#define VOR_VERSION_MINOR 1
#define VOR_VERSION_PATCH 0
#define VOR_VERSION \
  (VOR_VERSION_MAJOR * 10000 + VOR_VERSION_MINOR * 100 + VOR_VERSION_PATCH)

#endif  // C++20
