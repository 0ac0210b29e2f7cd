#include "crypto/wrappers/memory.h"

#include <algorithm>
#include <utility>

#include "crypto/toolkit/core/memory.h"

namespace Crypto {
namespace {

constexpr uint8_t kWipeByte = 0xFF;

}  // namespace

Memory::Memory(uint64_t capacity) {
  if (capacity <= UINT32_MAX) data_ = static_cast<uint8_t*>(CkMemAlloc(capacity));
  if (data_) capacity_ = capacity;
}

Memory& Memory::operator=(Memory&& other) noexcept {
  Memory(std::move(other)).Swap(*this);
  return *this;
}

Memory::~Memory() {
  Wipe();
  CkMemFree(data_);
}

void Memory::SetLength(uint32_t length) { length_ = std::min(length, capacity_); }

// Volatile, because stores to a block that is about to be freed would be optimised away.
void Memory::Wipe() { std::fill_n(static_cast<volatile uint8_t*>(data_), capacity_, kWipeByte); }

void Memory::Swap(Memory& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(length_, other.length_);
  std::swap(capacity_, other.capacity_);
}

}  // namespace Crypto
