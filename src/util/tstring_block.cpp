#include "util/tstring_block.h"

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

#include "util/tstring_allocator.h"

namespace Util {
namespace {

void CheckSize(size_t blockSize) {
  if (blockSize > INT32_MAX) throw std::length_error("string too long");
}

TStringBlock* Seal(TStringBlock* block, size_t blockSize) {
  constexpr uint32_t kGuard = TStringBlock::kGuard;
  block->blockSize = blockSize;
  std::memcpy(reinterpret_cast<char*>(block) + blockSize - sizeof kGuard, &kGuard, sizeof kGuard);
  return block;
}

}  // namespace

TStringBlock* TStringBlock::Make(size_t blockSize) {
  CheckSize(blockSize);
  auto* block = new (TStringAllocator::Allocate(blockSize)) TStringBlock;
  return Seal(block, blockSize);
}

TStringBlock* TStringBlock::Resize(size_t newBlockSize) {
  CheckSize(newBlockSize);
  return Seal(static_cast<TStringBlock*>(TStringAllocator::Resize(this, newBlockSize)), newBlockSize);
}

bool TStringBlock::AddReference() {
  if (flags & StaticBlock) return true;
  const std::atomic_ref count(references);
  for (uint16_t seen = count.load(std::memory_order_relaxed); seen != UINT16_MAX;) {
    if (count.compare_exchange_weak(seen, seen + 1, std::memory_order_relaxed)) return true;
  }
  return false;
}

void TStringBlock::DropReference() noexcept {
  if (!(flags & StaticBlock) && std::atomic_ref(references).fetch_sub(1) == 1) TStringAllocator::Free(this, blockSize);
}

bool TStringBlock::IsPrivate() { return !(flags & StaticBlock) && std::atomic_ref(references).load() == 1; }

}  // namespace Util
