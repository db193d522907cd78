#include "support/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> made{0};
std::atomic<std::size_t> failAt{0};  // 0: none

}  // namespace

namespace vor::testing_support {

std::size_t LiveAllocations() { return live.load(); }

std::size_t AllocationsMade() { return made.load(); }

void FailAllocation(std::size_t n) { failAt = n == 0 ? 0 : made + n; }

}  // namespace vor::testing_support

// The array forms and the sized delete forward to these by default. As the
// standard operator new does, a failed allocation calls the new-handler, or
// throws std::bad_alloc when there is none.
void* operator new(std::size_t size) {
  bool failing = ++made == failAt;
  for (;;) {
    void* block = failing ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
      ++live;
      return block;
    }
    failing = false;
    failAt = 0;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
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
