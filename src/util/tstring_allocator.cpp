#include "util/tstring_allocator.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/last_error.h"
#include "platform/lifetime.h"
#include "util/memory_manager.h"

namespace Util {
namespace {

// Keeps a small request from taking a much larger block.
bool IsWorthReusing(size_t wanted, size_t offered) {
  constexpr struct {
    size_t wantedBelow;
    size_t offeredBelow;
  } kLimits[] = {{100, 500}, {1000, 3000}, {5000, 10000}, {10000, 20000}};
  for (const auto& limit : kLimits) {
    if (wanted < limit.wantedBelow) return offered < limit.offeredBelow;
  }
  return offered < wanted + wanted / 8;
}

// Blocks go back to the memory manager only once the lock is left, because it may publish and a handler may use
// strings.
class TStringBlockPool {
 public:
  static TStringBlockPool& Instance() {
    static Platform::Immortal<TStringBlockPool> pool;
    return *pool;
  }

  void SwitchOn() { on_ = true; }

  void* Take(size_t& size) {
    if (!on_) return nullptr;
    const std::lock_guard lock(lock_);
    const auto smallest = blocks_.lower_bound(size);
    if (smallest == blocks_.end() || !IsWorthReusing(size, smallest->first)) return nullptr;
    size = smallest->first;
    return blocks_.extract(smallest).mapped().release();
  }

  // False when the block stays the caller's.
  bool Offer(void* block, size_t size) noexcept {
    if (!on_) return false;
    Blocks surplus;
    try {
      const std::lock_guard lock(lock_);
      if (blocks_.size() >= kCapacity) {
        surplus = Thin();
        return false;
      }
      if (!on_) return false;
      blocks_.emplace(size, block);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  void Flush() {
    Blocks all;
    const std::lock_guard lock(lock_);
    on_ = false;
    all.swap(blocks_);
  }

  size_t Count() {
    const std::lock_guard lock(lock_);
    return blocks_.size();
  }

 private:
  using Blocks = std::multimap<size_t, std::unique_ptr<void, FreePtrDeleter>>;
  static constexpr size_t kCapacity = 500;
  static constexpr size_t kLastSurvivor = 446;

  // Takes out the largest blocks and two of every four others, so that all smaller sizes stay on offer.
  Blocks Thin() {
    Blocks removed;
    size_t number = 1;
    for (auto next = blocks_.begin(); next != blocks_.end(); ++number) {
      const auto entry = next++;
      if (number > kLastSurvivor || number % 4 < 2) removed.insert(blocks_.extract(entry));
    }
    return removed;
  }

  std::atomic<bool> on_ = false;
  std::mutex lock_;
  Blocks blocks_;
};

}  // namespace

void* TStringAllocator::Allocate(size_t& size) {
  const Platform::LastErrorGuard keepLastError;
  void* block = TStringBlockPool::Instance().Take(size);
  if (!block) block = MemoryManager()->AllocPtr(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void* TStringAllocator::Resize(void* block, size_t size) {
  const Platform::LastErrorGuard keepLastError;
  if (!MemoryManager()->ReAllocPtr(&block, size)) throw std::bad_alloc();
  return block;
}

void TStringAllocator::Free(void* block, size_t size) noexcept {
  const Platform::LastErrorGuard keepLastError;
  if (!TStringBlockPool::Instance().Offer(block, size)) MemoryManager()->FreePtr(block);
}

void TStringAllocator::SetPooling(char on) {
  if (on == 1) TStringBlockPool::Instance().SwitchOn();
  if (on == 0) FlushPool();
}

void TStringAllocator::FlushPool() { TStringBlockPool::Instance().Flush(); }

size_t TStringAllocator::PooledBlockCount() { return TStringBlockPool::Instance().Count(); }

}  // namespace Util
