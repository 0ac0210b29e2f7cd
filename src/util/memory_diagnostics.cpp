#include "util/memory_diagnostics.h"

#include "platform/windows.h"

#include <tlhelp32.h>

#include <algorithm>

#include "platform/handle.h"
#include "platform/lifetime.h"
#include "platform/module.h"
#include "util/ops.h"
#include "util/os_version.h"

namespace Util {
namespace {

// Allocation and release run inside destructors, which a handler's exception must not leave.
template <class Publish>
void PublishWithoutThrowing(Publish publish) noexcept {
  try {
    publish();
  } catch (...) {
  }
}

HeapSearch WalkProcessHeap(const void* address) {
  const HANDLE heap = GetProcessHeap();
  if (!HeapLock(heap)) return {HeapSearch::Error};
  const Platform::ScopeExit unlock([&] { HeapUnlock(heap); });

  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry)) {
    if (entry.lpData == address) return {HeapSearch::Found, entry.cbData};
  }
  return {GetLastError() == ERROR_NO_MORE_ITEMS ? HeapSearch::NotFound : HeapSearch::Error};
}

struct ToolhelpHeapCalls {
  template <class Function>
  static Function* Find(const char* name) {
    return Platform::FindExport<Function>(GetModuleHandleA("Kernel32"), name);
  }

  bool Complete() const { return snapshot && firstHeap && nextHeap && firstEntry && nextEntry; }

  decltype(&CreateToolhelp32Snapshot) snapshot = Find<decltype(CreateToolhelp32Snapshot)>("CreateToolhelp32Snapshot");
  decltype(&Heap32ListFirst) firstHeap = Find<decltype(Heap32ListFirst)>("Heap32ListFirst");
  decltype(&Heap32ListNext) nextHeap = Find<decltype(Heap32ListNext)>("Heap32ListNext");
  decltype(&Heap32First) firstEntry = Find<decltype(Heap32First)>("Heap32First");
  decltype(&Heap32Next) nextEntry = Find<decltype(Heap32Next)>("Heap32Next");
};

bool HandleLeadsTo(const HEAPENTRY32& entry, const void* address) {
  const void* stored = nullptr;
  return ReadProcessMemory(GetCurrentProcess(), entry.hHandle, &stored, sizeof stored, nullptr) && stored == address;
}

HeapSearch WalkAllHeaps(const void* address) {
  static const ToolhelpHeapCalls calls;
  if (!calls.Complete()) return {HeapSearch::NotFound};
  const Platform::KernelHandle snapshot(calls.snapshot(TH32CS_SNAPHEAPLIST, 0));
  if (!snapshot) return {HeapSearch::Error};

  HEAPLIST32 heap{};
  heap.dwSize = sizeof heap;
  for (BOOL heaps = calls.firstHeap(snapshot.Get(), &heap); heaps; heaps = calls.nextHeap(snapshot.Get(), &heap)) {
    HEAPENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = calls.firstEntry(&entry, heap.th32ProcessID, heap.th32HeapID); more;
         more = calls.nextEntry(&entry)) {
      if (HandleLeadsTo(entry, address)) return {HeapSearch::Found, entry.dwBlockSize};
    }
    if (GetLastError() == ERROR_INVALID_DATA) return {HeapSearch::Error};
  }
  return {HeapSearch::NotFound};
}

}  // namespace

bool VerifyNotNull(const void* pointer, const char* conditionText, const SourceLocation& location) noexcept {
  if (!pointer) PublishWithoutThrowing([&] { Verify(false, conditionText, location); });
  return pointer != nullptr;
}

void PublishMemoryError(const SourceLocation& location, const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  PublishWithoutThrowing([&] { OpsMessageContext(LVL_ERROR, MESSAGE, location).PublishV(format, arguments); });
  va_end(arguments);
}

bool IsNotReleasedMemory(const void* pointer, size_t size) {
  if (!VerifyNotNull(pointer, "pointer != NULL", FW_HERE)) return false;
  const auto* bytes = static_cast<const uint8_t*>(pointer);
  return size == 0 || std::any_of(bytes, bytes + size, [](uint8_t byte) { return byte != kReleasedMemoryFill; });
}

HeapSearch FindHeapEntry(const void* address) { return IsWinNT() ? WalkProcessHeap(address) : WalkAllHeaps(address); }

}  // namespace Util
