#include "soak/footprint.h"

#include "platform/windows.h"

#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <span>

#include <gtest/gtest.h>

namespace {

// Otherwise a freed BSTR stays on the heap for later use.
void StopCachingBstrs() {
  const auto entry = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"oleaut32.dll"), "SetOaNoCache"));
  reinterpret_cast<void (*)()>(entry)();
}

void AddHeap(HANDLE heap, Footprint& footprint) {
  const bool isRunTimeHeap = heap == reinterpret_cast<HANDLE>(_get_heap_handle());
  HeapLock(heap);
  for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
    if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
    footprint.bytes += entry.cbData;
    if (isRunTimeHeap) footprint.runTimeBytes += entry.cbData;
    ++footprint.blocks;
  }
  HeapUnlock(heap);
}

// Wine's GetProcessHandleCount always says 0. Handles are small multiples of 4, and free ones are used again.
int64_t CountHandles() {
  constexpr int kLongestGap = 256;
  int64_t count = 0;
  for (uintptr_t value = 4, gap = 0; gap < kLongestGap; value += 4, ++gap) {
    if (DWORD flags = 0; !GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) continue;
    ++count;
    gap = 0;
  }
  return count;
}

Footprint Measure() {
  Footprint footprint{.handles = CountHandles()};
  HANDLE heaps[64];
  for (const HANDLE heap : std::span(heaps, GetProcessHeaps(std::size(heaps), heaps))) AddHeap(heap, footprint);
  return footprint;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Footprint& footprint) {
  return out << footprint.bytes << " bytes (" << footprint.runTimeBytes << " of the run time) in " << footprint.blocks
             << " blocks, " << footprint.handles << " handles";
}

bool IsFullLength() { return std::getenv("FW_FULL_SOAK") != nullptr; }

Footprint GrowthOver(int rounds, const std::function<void()>& work) {
  StopCachingBstrs();
  work();
  const Footprint before = Measure();
  for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) work();
  const Footprint after = Measure();
  std::cout << "before: " << before << "; after " << rounds << " rounds: " << after << std::endl;
  return {after.bytes - before.bytes, after.blocks - before.blocks, after.handles - before.handles,
          after.runTimeBytes - before.runTimeBytes};
}
