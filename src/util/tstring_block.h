// The block behind a string: this header, the characters with their terminator, free room, and a trailing guard.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Util {

struct TStringBlock {
  enum Flag : uint8_t {
    Always = 0x01,
    // The characters are being written directly, so the stored length is stale.
    BufferLent = 0x04,
    // Never counted and never freed.
    StaticBlock = 0x08,
  };
  static constexpr uint32_t kGuard = 0xfdfdfdfd;
  // The header and the trailing guard.
  static constexpr uint8_t kOverhead = 36;

  // Both throw std::length_error for 2 GiB or more, and std::bad_alloc. A new block has one reference and no text yet.
  [[nodiscard]] static TStringBlock* Make(size_t blockSize);
  // Only for a private block, which may move.
  [[nodiscard]] TStringBlock* Resize(size_t newBlockSize);

  // False when the count is full, and the caller has to make a copy of its own.
  [[nodiscard]] bool AddReference();
  void DropReference() noexcept;
  bool IsPrivate();

  // Only ever changed atomically: strings that share a block may live on different threads.
  uint16_t references = 1;
  uint8_t flags = Always;
  uint8_t overhead = kOverhead;
  // In characters, with the terminator.
  uint64_t storedLength = 1;
  uint64_t blockSize = 0;
  uint32_t guard = kGuard;
};

static_assert(sizeof(TStringBlock) + sizeof(TStringBlock::kGuard) == TStringBlock::kOverhead);

}  // namespace Util
