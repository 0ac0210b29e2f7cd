// The block behind a Buffer.
#pragma once

#include <cstdint>

namespace Crypto {

// Owns a block and overwrites all of it with 0xFF before giving it back.
class Memory {
 public:
  Memory() = default;
  // Not valid when the block cannot be had, or is beyond the toolkit's 32-bit lengths.
  explicit Memory(uint64_t capacity);
  Memory(Memory&& other) noexcept { Swap(other); }
  Memory& operator=(Memory&& other) noexcept;
  ~Memory();

  bool Valid() const { return data_ != nullptr; }
  uint8_t* Data() const { return data_; }
  uint32_t Length() const { return length_; }
  uint32_t Capacity() const { return capacity_; }

  // Never more than the capacity.
  void SetLength(uint32_t length);
  void Wipe();

 private:
  void Swap(Memory& other) noexcept;

  uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace Crypto
