#include "soak/footprint.h"

#include "platform/windows.h"

#include <malloc.h>
#include <winternl.h>

#include <cstdlib>
#include <iostream>
#include <span>

#include <gtest/gtest.h>

#include "platform/text.h"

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
template <class Visit>
void ForEachHandle(Visit visit) {
  constexpr int kLongestGap = 256;
  for (uintptr_t value = 4, gap = 0; gap < kLongestGap; value += 4, ++gap) {
    const auto handle = reinterpret_cast<HANDLE>(value);
    if (DWORD flags = 0; !GetHandleInformation(handle, &flags)) continue;
    visit(handle);
    gap = 0;
  }
}

int64_t CountHandles() {
  int64_t count = 0;
  ForEachHandle([&](HANDLE) { ++count; });
  return count;
}

std::string KindOf(HANDLE handle) {
  static const auto query = reinterpret_cast<decltype(&NtQueryObject)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  // The record starts with the name, and the name's characters follow it.
  alignas(UNICODE_STRING) std::byte record[1024]{};
  if (query(handle, ObjectTypeInformation, record, sizeof record, nullptr) < 0) return "unknown";
  const auto& name = *reinterpret_cast<const UNICODE_STRING*>(record);
  return Platform::ToAnsi(std::wstring_view(name.Buffer, name.Length / sizeof(wchar_t)));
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

std::map<std::string, int64_t> HandlesByKind() {
  std::map<std::string, int64_t> kinds;
  ForEachHandle([&](HANDLE handle) { ++kinds[KindOf(handle)]; });
  return kinds;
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
