// Counts the blocks that operator new has handed out and not yet had back,
// so a test can tell that a function released everything it allocated, and
// makes one chosen allocation fail, as when memory runs out.
#pragma once

#include <cstddef>

namespace vor::testing_support {

std::size_t LiveAllocations();

// Every allocation so far, released or not.
std::size_t AllocationsMade();

// Makes the `n`th allocation from now (1: the next) fail as when memory
// runs out, and no other; 0 makes none fail.
void FailAllocation(std::size_t n);

}  // namespace vor::testing_support
