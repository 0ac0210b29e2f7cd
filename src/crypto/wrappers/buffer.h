// The bytes that the wrappers take and give.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "crypto/wrappers/memory.h"

namespace Crypto {

using ByteView = std::span<const uint8_t>;

// Bytes that are wiped when they are released. A buffer whose block could not be allocated is not valid and is empty.
class Buffer {
 public:
  struct Parts;

  Buffer() = default;
  explicit Buffer(uint64_t capacity) : memory_(capacity) {}
  explicit Buffer(ByteView bytes) : Buffer(bytes, bytes.size()) {}
  Buffer(ByteView bytes, uint64_t capacity);

  bool Valid() const { return memory_.Valid(); }
  uint8_t* Data() { return memory_.Data(); }
  const uint8_t* Data() const { return memory_.Data(); }
  uint32_t Length() const { return memory_.Length(); }
  uint32_t Capacity() const { return memory_.Capacity(); }
  ByteView View() const { return {Data(), Length()}; }

  void SetLength(uint32_t length) { memory_.SetLength(length); }
  void Wipe() { memory_.Wipe(); }
  // Drops the content for a new, empty block.
  void Reallocate(uint64_t capacity) { memory_ = Memory(capacity); }

  // `destination` must have room for Length() bytes. False without a block.
  [[nodiscard]] bool CopyOut(void* destination, uint32_t* length) const;
  bool Equals(const Buffer& other) const;

  // This buffer's bytes followed by the other's; none when the other is empty.
  std::optional<Buffer> Join(const Buffer& other) const;
  // The bytes after the first `count`; none when there are fewer than `count`.
  std::optional<Buffer> Tail(uint32_t count) const;
  // Cuts after `count` bytes. A side without bytes is missing, and a count beyond the length gives neither.
  Parts Split(uint32_t count) &&;

 private:
  Memory memory_;
};

struct Buffer::Parts {
  std::optional<Buffer> first;
  std::optional<Buffer> rest;
};

// The buffer, or none when it is not valid.
std::optional<Buffer> IfValid(Buffer buffer);

}  // namespace Crypto
