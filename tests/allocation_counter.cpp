/*
 * Replaces the global operator new and delete to count live blocks and, on request, make one
 * chosen allocation throw.
 */
#include "allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> made{0};
std::atomic<std::size_t> failAt{0};  // 0: none

}  // namespace

namespace testing_support {

std::size_t LiveAllocations() { return live.load(); }

std::size_t AllocationsMade() { return made.load(); }

// Counts from now: with `made` at 10, n = 3 fails allocation 13; 0 cancels.
void FailAllocation(std::size_t n) { failAt = n == 0 ? 0 : made + n; }

}  // namespace testing_support

// The array forms and the sized delete forward to these by default.
void* operator new(std::size_t size) {
  if (++made == failAt) {
    failAt = 0;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhaustion.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  ++live;
  return block;
}

void operator delete(void* block) noexcept {
  if (block != nullptr) {
    --live;
    std::free(block);
  }
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
  operator delete(block);
}
