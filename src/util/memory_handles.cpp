// The memory manager's family of movable global blocks.
#include <cstring>

#include "util/memory_diagnostics.h"
#include "util/memory_manager_win32.h"

namespace Util {
namespace {

// The bytes of a block for a scope; null when it cannot be locked.
class LockedBytes {
 public:
  explicit LockedBytes(HGLOBAL handle) : handle_(handle), bytes_(static_cast<uint8_t*>(GlobalLock(handle))) {}
  LockedBytes(const LockedBytes&) = delete;
  LockedBytes& operator=(const LockedBytes&) = delete;
  ~LockedBytes() {
    if (bytes_) GlobalUnlock(handle_);
  }

  uint8_t* Get() const { return bytes_; }

 private:
  HGLOBAL handle_;
  uint8_t* bytes_;
};

UINT AllocationFlags(bool zero) { return zero ? GMEM_MOVEABLE | GMEM_ZEROINIT : GMEM_MOVEABLE; }

}  // namespace

HGLOBAL MemoryManagerWin32::AllocHandleImpl(size_t size, MemInitFlag init) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckGlobalHeap);
  const HGLOBAL handle = GlobalAlloc(AllocationFlags(Zeroes(init, ZeroNewHandle)), size);
  if (!handle) PublishMemoryError(FW_HERE, "Failure allocating global block of %zu bytes", size);
  return handle;
}

void MemoryManagerWin32::FreeHandle(HGLOBAL handle) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckGlobalHeap);
  if (!VerifyNotNull(handle, "handle != NULL", FW_HERE)) return;
  if (TestFlag(FillFreedHandle)) FillHandle(handle, kReleasedMemoryFill, GetHandleSize(handle));
  GlobalFree(handle);
}

bool MemoryManagerWin32::ReAllocHandleImpl(HGLOBAL* handle, size_t size, MemInitFlag init) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckGlobalHeap);
  if (!VerifyNotNull(handle, "phandle != NULL", FW_HERE) || !VerifyNotNull(*handle, "*phandle != NULL", FW_HERE))
    return false;
  const HGLOBAL resized = GlobalReAlloc(*handle, size, AllocationFlags(Zeroes(init, ZeroNewHandle)));
  if (!resized) {
    PublishMemoryError(FW_HERE, "Failure resizing global block from to %zu bytes", size);
    return false;
  }
  *handle = resized;
  return true;
}

size_t MemoryManagerWin32::GetHandleSize(HGLOBAL handle) {
  if (!VerifyNotNull(handle, "handle != NULL", FW_HERE)) return 0;
  // An empty block has size 0 too, so only an error that this very call sets tells of a failure.
  const DWORD earlierError = GetLastError();
  SetLastError(ERROR_SUCCESS);
  const size_t size = GlobalSize(handle);
  if (size == 0 && GetLastError() != ERROR_SUCCESS)
    PublishMemoryError(FW_HERE, "Error %lu: Failure getting size of global block", GetLastError());
  else
    SetLastError(earlierError);
  return size;
}

void MemoryManagerWin32::FillHandle(HGLOBAL handle, uint8_t value, size_t count) {
  if (!VerifyNotNull(handle, "handle != NULL", FW_HERE) || count == 0) return;
  const LockedBytes bytes(handle);
  if (VerifyNotNull(bytes.Get(), "ptr != NULL", FW_HERE)) std::memset(bytes.Get(), value, count);
}

void MemoryManagerWin32::CopyHandle(HGLOBAL destination, HGLOBAL source, size_t count) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckGlobalHeap);
  if (!VerifyNotNull(source, "src != NULL", FW_HERE) || !VerifyNotNull(destination, "dst != NULL", FW_HERE)) return;
  if (count == 0) return;
  const LockedBytes from(source);
  const LockedBytes to(destination);
  const bool readable = VerifyNotNull(from.Get(), "psrc != NULL", FW_HERE);
  const bool writable = VerifyNotNull(to.Get(), "pdst != NULL", FW_HERE);
  if (readable && writable) std::memmove(to.Get(), from.Get(), count);
}

HGLOBAL MemoryManagerWin32::CloneHandle(HGLOBAL handle, size_t size) {
  const HGLOBAL clone = VerifyNotNull(handle, "handle != NULL", FW_HERE) ? AllocHandle(size) : nullptr;
  if (clone && size != 0) CopyHandle(clone, handle, size);
  return clone;
}

void* MemoryManagerWin32::LockHandle(HGLOBAL handle) {
  return VerifyNotNull(handle, "handle!=NULL", FW_HERE) ? GlobalLock(handle) : nullptr;
}

uint32_t MemoryManagerWin32::UnlockHandle(HGLOBAL handle) {
  return VerifyNotNull(handle, "handle!=NULL", FW_HERE) ? GlobalUnlock(handle) : 0;
}

bool MemoryManagerWin32::ValidateHandle(HGLOBAL handle, size_t size) {
  if (VerifyNotNull(handle, "handle != NULL", FW_HERE) && IsValidHandle(handle, size)) return true;
  PublishMemoryError(FW_HERE, "Failure validating global block at 0x%p", handle);
  return false;
}

bool MemoryManagerWin32::IsValidHandle(HGLOBAL handle, size_t size) {
  if (GlobalFlags(handle) & (GMEM_INVALID_HANDLE | GMEM_DISCARDED)) return false;
  if (TestFlag(ValidateSize) && !IsPlausiblePointer(handle, size)) return false;
  if (!TestFlag(ValidateContents)) return true;

  const HeapSearch entry = FindHeapEntry(handle);
  if (entry.outcome == HeapSearch::Error) return false;
  if (entry.outcome == HeapSearch::Found && size != 0 && size != entry.size) return false;
  if (GetHandleSize(handle) <= 1) return true;
  const LockedBytes bytes(handle);
  return bytes.Get() && bytes.Get()[0] != kReleasedMemoryFill && bytes.Get()[1] != kReleasedMemoryFill;
}

}  // namespace Util
