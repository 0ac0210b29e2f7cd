// The library's source of dynamic memory, in three families of blocks:
//   Ptr             pointers on the C run-time heap
//   Handle          movable global memory
//   PermanentBlock  pointers on the process heap
//
// A block belongs to the caller and goes back to the family that gave it. Nothing here throws: a null argument is
// published as a VERIFY event, a platform failure as an error message, and the result is then null, 0 or false.
#pragma once

#include "platform/windows.h"

#include <cstddef>
#include <cstdint>

namespace Util {

// Debugging aids. All are off until a caller sets them.
enum MemoryFlag : uint32_t {
  ZeroNewPtr = 0x1,
  ZeroNewHandle = 0x2,
  ZeroNewPermanent = 0x4,
  // A block is filled with 0xDD before it is released.
  FillFreedPtr = 0x10,
  FillFreedHandle = 0x20,
  FillFreedPermanent = 0x40,
  // Validation compares the block's size with the one given.
  ValidateSize = 0x100,
  // Validation looks for the fill of released memory.
  ValidateContents = 0x200,
  // With either bit, every allocation, release and copy checks its heap before and after.
  CheckHeaps = 0x3000,
};

// The Clear forms zero the new bytes. A failed ReAlloc leaves the caller's block as it was. Copies may overlap.
class IMemoryManager {
 public:
  [[nodiscard]] virtual void* AllocPtr(size_t size) = 0;
  [[nodiscard]] virtual void* AllocPtrClear(size_t size) = 0;
  // The only release that accepts null.
  virtual void FreePtr(void* block) = 0;
  [[nodiscard]] virtual bool ReAllocPtr(void** block, size_t size) = 0;
  [[nodiscard]] virtual bool ReAllocPtrClear(void** block, size_t size) = 0;
  virtual size_t GetPtrSize(const void* block) = 0;
  virtual void FillPtr(void* block, uint8_t value, size_t count) = 0;
  virtual void CopyPtr(void* destination, const void* source, size_t count) = 0;
  [[nodiscard]] virtual void* ClonePtr(const void* source, size_t size) = 0;
  virtual bool ValidatePtr(const void* block, size_t size) = 0;
  // False when bytes are claimed in the lowest 64 KiB, which are never mapped.
  virtual bool IsPlausiblePointer(const void* pointer, size_t size) = 0;

  [[nodiscard]] virtual HGLOBAL AllocHandle(size_t size) = 0;
  [[nodiscard]] virtual HGLOBAL AllocHandleClear(size_t size) = 0;
  virtual void FreeHandle(HGLOBAL handle) = 0;
  [[nodiscard]] virtual bool ReAllocHandle(HGLOBAL* handle, size_t size) = 0;
  [[nodiscard]] virtual bool ReAllocHandleClear(HGLOBAL* handle, size_t size) = 0;
  virtual size_t GetHandleSize(HGLOBAL handle) = 0;
  virtual void FillHandle(HGLOBAL handle, uint8_t value, size_t count) = 0;
  virtual void CopyHandle(HGLOBAL destination, HGLOBAL source, size_t count) = 0;
  [[nodiscard]] virtual HGLOBAL CloneHandle(HGLOBAL handle, size_t size) = 0;
  [[nodiscard]] virtual void* LockHandle(HGLOBAL handle) = 0;
  // Not 0 while other locks remain.
  virtual uint32_t UnlockHandle(HGLOBAL handle) = 0;
  virtual bool ValidateHandle(HGLOBAL handle, size_t size) = 0;

  [[nodiscard]] virtual void* AllocPermanentBlock(size_t size) = 0;
  [[nodiscard]] virtual void* AllocPermanentBlockClear(size_t size) = 0;
  virtual void FreePermanentBlock(void* block) = 0;
  [[nodiscard]] virtual bool ReAllocPermanentBlock(void** block, size_t size) = 0;
  [[nodiscard]] virtual bool ReAllocPermanentBlockClear(void** block, size_t size) = 0;
  virtual size_t GetPermanentBlockSize(const void* block) = 0;
  virtual void FillPermanentBlock(void* block, uint8_t value, size_t count) = 0;
  virtual void CopyPermanentBlock(void* destination, const void* source, size_t count) = 0;
  [[nodiscard]] virtual void* ClonePermanentBlock(const void* source, size_t size) = 0;
  virtual bool ValidatePermanentBlock(const void* block, size_t size) = 0;

  // Checks the C run-time heap, when CheckHeaps is set.
  virtual bool CheckHeap() = 0;

  // True when any bit of the mask is set.
  virtual bool TestFlag(uint32_t mask) = 0;
  virtual void SetFlag(uint32_t bits) = 0;
  // Gives the flags as they were before.
  virtual uint32_t ClearFlag(uint32_t bits) = 0;
  virtual void SetFlags(uint32_t flags) = 0;
  virtual uint32_t GetFlags() = 0;

 protected:
  ~IMemoryManager() = default;
};

// The one manager of the process. Never null.
IMemoryManager* MemoryManager();

// Makes std::unique_ptr the owner of a block from AllocPtr.
struct FreePtrDeleter {
  void operator()(void* block) const { MemoryManager()->FreePtr(block); }
};

}  // namespace Util
