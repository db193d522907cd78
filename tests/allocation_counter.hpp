// Counts the blocks that operator new has handed out and not yet had back,
// so a test can tell that a function released everything it allocated.
#pragma once

#include <cstddef>

namespace testing_support {

std::size_t LiveAllocations();

}  // namespace testing_support
