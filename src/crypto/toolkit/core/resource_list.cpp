/*
 * Tracks memory blocks in an unordered table and disposes of whatever is still listed when the
 * list is destroyed. New blocks all pass through Add, which owns a block from the moment of the
 * call, even if it then fails. Resize and Release find a block by its exact address, so a pointer
 * into its middle matches nothing.
 */
#include "crypto/toolkit/core/resource_list.h"

#include "crypto/toolkit/core/status.h"

namespace {
constexpr uint32_t kGrowth = 10;
}

CkResourceList::~CkResourceList() { std::for_each_n(entries_.begin(), count_, Dispose); }

int CkResourceList::Add(void* block, uint32_t length, ReleaseFunction release) {
  const Entry entry = {block, length, release};
  // The sum is made in 64 bits, so a count near 2^32 cannot wrap to a small size.
  if (count_ == entries_.size() && !entries_.Resize(uint64_t{count_} + kGrowth)) {
    Dispose(entry);
    return CkStatus::kNoMemory;
  }
  entries_[count_++] = entry;
  return CkStatus::kOk;
}

void* CkResourceList::Resize(void* block, uint32_t length) {
  Entry* entry = Find(block);
  if (!entry) return Allocate(length);

  // Reallocating in place could leave the old content behind, unwiped.
  void* resized = CkAllocateZeroed(length);
  if (!resized) return nullptr;
  CkMemCopy(resized, block, std::min(length, entry->length));
  CkWipeAndFree(block, entry->length);
  entry->block = resized;
  entry->length = length;
  return resized;
}

void CkResourceList::Release(const void* block) {
  Entry* entry = Find(block);
  if (!entry) return;
  // The last entry then fills the gap, so removal moves no others but does not keep their order.
  Dispose(*entry);
  *entry = entries_[--count_];
}

void* CkResourceList::Allocate(uint64_t length) {
  void* block = CkAllocateZeroed(length);
  // When Add fails it has already released the block, so freeing it here would free it twice.
  return block && Add(block, static_cast<uint32_t>(length)) == CkStatus::kOk ? block : nullptr;
}

uint8_t* CkResourceList::Copy(CkBytes bytes) {
  auto* copy = New<uint8_t>(bytes.length);
  if (copy) CkMemCopy(copy, bytes.data, bytes.length);
  return copy;
}

bool CkResourceList::Keep(CkBytes& bytes) {
  const uint8_t* copy = Copy(bytes);
  if (copy) bytes.data = copy;
  return copy != nullptr;
}

void CkResourceList::Dispose(const Entry& entry) {
  if (entry.release) {
    entry.release(entry.block);
  } else {
    CkWipeAndFree(entry.block, entry.length);
  }
}

CkResourceList::Entry* CkResourceList::Find(const void* block) {
  Entry* end = entries_.begin() + count_;
  Entry* entry = std::find_if(entries_.begin(), end, [block](const Entry& each) { return each.block == block; });
  return entry == end ? nullptr : entry;
}
