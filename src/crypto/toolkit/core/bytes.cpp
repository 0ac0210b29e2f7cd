#include "crypto/toolkit/core/bytes.h"

#include <algorithm>
#include <bit>

uint32_t CkBitLengthOfOctets(const uint8_t* octets, uint32_t length) {
  const uint8_t* end = octets + length;
  const uint8_t* top = std::find_if(octets, end, [](uint8_t octet) { return octet != 0; });
  if (top == end) return 0;
  // Saturates, so that an absurdly long number never passes for a short one.
  const uint64_t bits = 8 * static_cast<uint64_t>(end - top - 1) + std::bit_width(*top);
  return static_cast<uint32_t>(std::min<uint64_t>(bits, UINT32_MAX));
}

void CkPackBigEndian32(uint8_t* out, const uint32_t* words, uint32_t count) {
  for (size_t i = 0; i < count; ++i) CkStoreBig32(out + 4 * i, words[i]);
}
