#include "crypto/support/allocation_watch.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace Testing {
namespace {
AllocationWatch* watch = nullptr;
}

AllocationWatch::AllocationWatch(int failing) : failing_(failing) { watch = this; }

AllocationWatch::~AllocationWatch() { watch = nullptr; }

void AllocationWatch::Allocated(void* block, size_t size) {
  if (block) sizes_[block] = size;
}

void AllocationWatch::Releasing(void* block) {
  const auto known = sizes_.extract(block);
  const auto* bytes = static_cast<const uint8_t*>(block);
  const auto filledWith = [&](uint8_t filler) {
    return std::all_of(bytes, bytes + known.mapped(), [filler](uint8_t byte) { return byte == filler; });
  };
  if (known && !filledWith(0) && !filledWith(0xFF)) ++unwiped_;
}

void ExpectSurvivesFailedAllocations(const std::function<int()>& scenario, int noMemory) {
  for (int failing = 0;; ++failing) {
    SCOPED_TRACE(testing::Message() << "failing allocation " << failing);
    const AllocationWatch run(failing);
    const int status = scenario();
    ASSERT_EQ(status, run.HasFailedOne() ? noMemory : 0);
    ASSERT_EQ(run.LiveBlocks(), 0u);
    ASSERT_EQ(run.UnwipedBlocks(), 0);
    if (run.HasFailedOne()) continue;
    ASSERT_GT(failing, 0) << "the scenario allocates nothing";
    return;
  }
}

}  // namespace Testing

using Testing::watch;

extern "C" {

void* __real_CkMemAlloc(uint32_t size);
void* __real_CkMemRealloc(void* block, uint32_t size);
void __real_CkMemFree(void* block);

void __wrap_CkMemFree(void* block) {
  if (watch) watch->Releasing(block);
  __real_CkMemFree(block);
}

void* __wrap_CkMemAlloc(uint32_t size) {
  if (watch && !watch->Permit()) return nullptr;
  void* block = __real_CkMemAlloc(size);
  if (watch) watch->Allocated(block, size);
  return block;
}

void* __wrap_CkMemRealloc(void* block, uint32_t size) {
  if (watch && !watch->Permit()) {
    __wrap_CkMemFree(block);
    return nullptr;
  }
  if (watch) watch->Releasing(block);
  void* resized = __real_CkMemRealloc(block, size);
  if (watch) watch->Allocated(resized, size);
  return resized;
}

}  // extern "C"
