#pragma once

#include "platform/windows.h"

#include <atomic>

#include "util/memory_manager.h"

namespace Util {

class MemoryManagerWin32 final : public IMemoryManager {
 public:
  MemoryManagerWin32();

  void* AllocPtr(size_t size) override { return AllocPtrImpl(size, MemInitFlag::AsFlagged); }
  void* AllocPtrClear(size_t size) override { return AllocPtrImpl(size, MemInitFlag::Zero); }
  void FreePtr(void* block) override;
  bool ReAllocPtr(void** block, size_t size) override { return ReAllocPtrImpl(block, size, MemInitFlag::AsFlagged); }
  bool ReAllocPtrClear(void** block, size_t size) override { return ReAllocPtrImpl(block, size, MemInitFlag::Zero); }
  size_t GetPtrSize(const void* block) override;
  void FillPtr(void* block, uint8_t value, size_t count) override;
  void CopyPtr(void* destination, const void* source, size_t count) override;
  void* ClonePtr(const void* source, size_t size) override;
  bool ValidatePtr(const void* block, size_t size) override;
  bool IsPlausiblePointer(const void* pointer, size_t size) override;

  HGLOBAL AllocHandle(size_t size) override { return AllocHandleImpl(size, MemInitFlag::AsFlagged); }
  HGLOBAL AllocHandleClear(size_t size) override { return AllocHandleImpl(size, MemInitFlag::Zero); }
  void FreeHandle(HGLOBAL handle) override;
  bool ReAllocHandle(HGLOBAL* handle, size_t size) override {
    return ReAllocHandleImpl(handle, size, MemInitFlag::AsFlagged);
  }
  bool ReAllocHandleClear(HGLOBAL* handle, size_t size) override {
    return ReAllocHandleImpl(handle, size, MemInitFlag::Zero);
  }
  size_t GetHandleSize(HGLOBAL handle) override;
  void FillHandle(HGLOBAL handle, uint8_t value, size_t count) override;
  void CopyHandle(HGLOBAL destination, HGLOBAL source, size_t count) override;
  HGLOBAL CloneHandle(HGLOBAL handle, size_t size) override;
  void* LockHandle(HGLOBAL handle) override;
  uint32_t UnlockHandle(HGLOBAL handle) override;
  bool ValidateHandle(HGLOBAL handle, size_t size) override;

  void* AllocPermanentBlock(size_t size) override { return AllocPermanentBlockImpl(size, MemInitFlag::AsFlagged); }
  void* AllocPermanentBlockClear(size_t size) override { return AllocPermanentBlockImpl(size, MemInitFlag::Zero); }
  void FreePermanentBlock(void* block) override;
  bool ReAllocPermanentBlock(void** block, size_t size) override {
    return ReAllocPermanentBlockImpl(block, size, MemInitFlag::AsFlagged);
  }
  bool ReAllocPermanentBlockClear(void** block, size_t size) override {
    return ReAllocPermanentBlockImpl(block, size, MemInitFlag::Zero);
  }
  size_t GetPermanentBlockSize(const void* block) override;
  void FillPermanentBlock(void* block, uint8_t value, size_t count) override;
  void CopyPermanentBlock(void* destination, const void* source, size_t count) override;
  void* ClonePermanentBlock(const void* source, size_t size) override;
  bool ValidatePermanentBlock(const void* block, size_t size) override;

  bool CheckHeap() override;

  bool TestFlag(uint32_t mask) override { return (flags_ & mask) != 0; }
  void SetFlag(uint32_t bits) override { flags_ |= bits; }
  uint32_t ClearFlag(uint32_t bits) override { return flags_.fetch_and(~bits); }
  void SetFlags(uint32_t flags) override { flags_ = flags; }
  uint32_t GetFlags() override { return flags_; }

  virtual ~MemoryManagerWin32() = default;
  // Both check the process heap, when CheckHeaps is set.
  virtual bool CheckPermanentHeap();
  virtual bool CheckGlobalHeap();

  // Whether the program was set to run under an application compatibility layer when this manager was made.
  bool InCompatibilityMode() const { return compatibilityMode_; }

 private:
  enum class MemInitFlag { Zero, AsFlagged };
  using HeapCheck = bool (MemoryManagerWin32::*)();

  // Runs a heap check now and again when the scope ends.
  class ScopedHeapCheck {
   public:
    ScopedHeapCheck(MemoryManagerWin32* manager, HeapCheck check) : manager_(manager), check_(check) { Run(); }
    ScopedHeapCheck(const ScopedHeapCheck&) = delete;
    ScopedHeapCheck& operator=(const ScopedHeapCheck&) = delete;
    ~ScopedHeapCheck() { Run(); }

   private:
    void Run() { (manager_->*check_)(); }

    MemoryManagerWin32* manager_;
    HeapCheck check_;
  };

  void* AllocPtrImpl(size_t size, MemInitFlag init);
  HGLOBAL AllocHandleImpl(size_t size, MemInitFlag init);
  void* AllocPermanentBlockImpl(size_t size, MemInitFlag init);
  bool ReAllocPtrImpl(void** block, size_t size, MemInitFlag init);
  bool ReAllocHandleImpl(HGLOBAL* handle, size_t size, MemInitFlag init);
  bool ReAllocPermanentBlockImpl(void** block, size_t size, MemInitFlag init);

  bool Zeroes(MemInitFlag init, MemoryFlag familyFlag) { return init == MemInitFlag::Zero || TestFlag(familyFlag); }
  bool ResizePtr(void*& block, size_t size);
  bool ResizePtrAndZero(void*& block, size_t size);
  bool IsValidBlock(const void* block, size_t size, size_t (IMemoryManager::*measure)(const void*));
  bool IsValidHandle(HGLOBAL handle, size_t size);

  std::atomic<uint32_t> flags_ = 0;
  uint32_t osMajorVersion_;
  bool compatibilityMode_;
};

}  // namespace Util
