#pragma once

#include <cstddef>

// How many entries of vor::token::Keywords a static initialiser could find
// and look up again.
extern const std::size_t kKeywordsSeenAtStart;
