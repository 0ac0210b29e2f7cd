// The buffering and padding that MD5, SHA-1 and SHA-256 share. `hashed` counts the message's bytes before this call.
#pragma once

#include <algorithm>
#include <bit>

#include "crypto/toolkit/core/bytes.h"

constexpr uint32_t kCkHashBlock = 64;

// Compresses `count` whole blocks (a count of blocks, not of bytes), at any alignment, into the state.
using CkCompression = void (*)(uint32_t* state, const uint8_t* blocks, size_t count);

template <CkCompression kCompress, class Context>
void CkAbsorb(Context& context, uint64_t hashed, CkBytes data) {
  if (const uint32_t held = hashed % kCkHashBlock; held != 0) {
    const CkBytes piece = data.TakeUpTo(kCkHashBlock - held);
    CkMemCopy(context.buffer + held, piece.data, piece.length);
    if (held + piece.length < kCkHashBlock) return;
    kCompress(context.state, context.buffer, 1);
  }
  const CkBytes blocks = data.TakeUpTo(data.length - data.length % kCkHashBlock);
  kCompress(context.state, blocks.data, blocks.length / kCkHashBlock);
  CkMemCopy(context.buffer, data.data, data.length);
}

// Pads the message and writes the state as the digest, both in the algorithm's byte order.
template <CkCompression kCompress, std::endian kOrder, class Context>
void CkFinishHash(Context& context, uint64_t hashed, uint8_t* digest) {
  constexpr bool kBig = kOrder == std::endian::big;
  constexpr auto kStore = kBig ? CkStoreBig32 : CkStoreLittle32;
  constexpr uint32_t kLengthOffset = kCkHashBlock - 8;

  uint32_t held = hashed % kCkHashBlock;
  context.buffer[held++] = 0x80;
  CkMemSet(context.buffer + held, 0, kCkHashBlock - held);
  if (held > kLengthOffset) {
    kCompress(context.state, context.buffer, 1);
    CkMemSet(context.buffer, 0, kLengthOffset);
  }
  const uint64_t bits = hashed * 8;
  kStore(context.buffer + kLengthOffset + (kBig ? 0 : 4), static_cast<uint32_t>(bits >> 32));
  kStore(context.buffer + kLengthOffset + (kBig ? 4 : 0), static_cast<uint32_t>(bits));
  kCompress(context.state, context.buffer, 1);

  for (const uint32_t word : context.state) {
    kStore(digest, word);
    digest += sizeof word;
  }
}

// The message length as MD5 and SHA-256 keep it.
struct CkBitCount {
  uint64_t Bytes() const { return (uint64_t{high} << 32 | low) / 8; }

  void SetBytes(uint64_t bytes) {
    low = static_cast<uint32_t>(bytes << 3);
    high = static_cast<uint32_t>(bytes >> 29);
  }

  // Whether a message of this length leaves so many bytes in the buffer.
  bool Leaves(uint32_t buffered) const { return low % 8 == 0 && Bytes() % kCkHashBlock == buffered; }

  uint32_t low;
  uint32_t high;
};
