// Byte strings, output areas and byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/toolkit/core/memory.h"

// Bytes that someone else owns: the common form of parameter values and key material.
struct CkBytes {
  const uint8_t* data = nullptr;
  uint32_t length = 0;

  const uint8_t* begin() const { return data; }
  const uint8_t* end() const { return data + length; }
  bool empty() const { return length == 0; }
  // A length without data, which is a caller's mistake.
  bool IsMissing() const { return !data && length != 0; }

  // Outside bytes are read from the front with these takers. Each moves the front past what it takes and answers true,
  // or answers false and leaves the bytes as they were when too few remain; a count beyond 32 bits never fits. A reader
  // that needs several takes to succeed together takes from a copy and keeps the copy when they all did.
  [[nodiscard]] bool Take(uint64_t count, CkBytes& taken) {
    if (count > length) return false;
    taken = TakeUpTo(count);
    return true;
  }

  [[nodiscard]] bool Skip(uint64_t count) {
    CkBytes skipped;
    return Take(count, skipped);
  }

  [[nodiscard]] bool TakeByte(uint8_t& octet) {
    CkBytes taken;
    if (!Take(1, taken)) return false;
    octet = taken.data[0];
    return true;
  }

  // All that remains when fewer than `count` do: for input that arrives in pieces of any size.
  CkBytes TakeUpTo(uint64_t count) {
    const uint32_t taken = count < length ? static_cast<uint32_t>(count) : length;
    const CkBytes front = {data, taken};
    *this = {data + taken, length - taken};
    return front;
  }

  // For encoders, which cut their own bytes: the count must not exceed the length. Readers of outside bytes use the
  // takers above.
  CkBytes First(uint32_t count) const { return {data, count}; }
  CkBytes After(uint32_t count) const { return {data + count, length - count}; }

  // Compares the content, in a time that depends on it.
  friend bool operator==(CkBytes a, CkBytes b) {
    return a.length == b.length && CkMemCompare(a.data, b.data, a.length) == 0;
  }
};

template <size_t kLength>
constexpr CkBytes CkBytesOf(const uint8_t (&array)[kLength]) {
  return {array, kLength};
}

// For a CkBuffer, a std::array and their like.
template <class Container>
constexpr CkBytes CkBytesOf(const Container& container) {
  return {container.data(), static_cast<uint32_t>(container.size())};
}

// Where an operation puts its result: at most `maximum` bytes at `data`, and their number at `length`.
struct CkOutput {
  // Reports the length of the result, and answers whether there is room for it. One beyond 32 bits never fits.
  [[nodiscard]] bool Claim(uint64_t needed) const {
    *length = needed > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(needed);
    return needed <= maximum;
  }

  uint8_t* data;
  uint32_t* length;
  uint32_t maximum;
};

// The significant bits of a big-endian number; 0 for zero and for no octets.
[[nodiscard]] uint32_t CkBitLengthOfOctets(const uint8_t* octets, uint32_t length);

// Writes each word most significant byte first.
void CkPackBigEndian32(uint8_t* out, const uint32_t* words, uint32_t count);

// Compilers turn each of these into one move, whatever the alignment.
constexpr uint32_t CkLoadLittle32(const uint8_t* in) {
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

constexpr uint32_t CkLoadBig32(const uint8_t* in) {
  return uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | uint32_t{in[3]};
}

// A copy, because GCC vectorises several bytewise stores in a row into something far slower.
inline void CkStoreLittle32(uint8_t* out, uint32_t word) {
  static_assert(std::endian::native == std::endian::little);
  std::memcpy(out, &word, sizeof word);
}

constexpr void CkStoreBig32(uint8_t* out, uint32_t word) {
  out[0] = static_cast<uint8_t>(word >> 24);
  out[1] = static_cast<uint8_t>(word >> 16);
  out[2] = static_cast<uint8_t>(word >> 8);
  out[3] = static_cast<uint8_t>(word);
}
