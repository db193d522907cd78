// Defines VOR_UNDER_ASAN when the build runs under AddressSanitizer, which
// some tests must know: it reserves more address space than any limit
// that would let the program run out of memory, and it makes each check
// many times slower.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VOR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOR_UNDER_ASAN 1
#endif
#endif
