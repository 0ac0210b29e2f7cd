/*
 * Computes SHA-1 and offers it both as plain functions and as a digest method. The context counts
 * bytes, in two halves, and the position in the buffer follows from that count alone. Updates feed
 * whole blocks to the compression, and Final pads the rest, writes the digest and starts the
 * context afresh.
 */
#include "crypto/toolkit/digest/sha1.h"

#include "crypto/toolkit/digest/digest_type.h"

// The fields before `compression` fill 96 bytes, a multiple of 8, so it needs no unnamed padding
// in front: 96 + 8 + 320 = 424.
static_assert(sizeof(CkSha1Context) == 424);

namespace {

constexpr uint32_t kInitialState[] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
constexpr uint32_t kRoundConstants[] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

constexpr uint32_t RoundFunction(size_t round, uint32_t b, uint32_t c, uint32_t d) {
  switch (round) {
    case 0:
      return ((c ^ d) & b) ^ d;
    case 2:
      // The majority of the three bits. The terms never overlap, since one needs c and d equal and
      // the other needs them different, so the sum carries nothing.
      return (c & d) + (b & (c ^ d));
    default:
      return b ^ c ^ d;
  }
}

uint64_t BytesHashed(const CkSha1Context& context) { return uint64_t{context.bytesHigh} << 32 | context.bytesLow; }

struct Traits : CkSha1 {
  static constexpr CkParamType kParamType = CkParamSha1;
  static constexpr uint8_t kStateTag[8] = {0x2B, 0x0E, 0x03, 0x02, 0x1A};
  // A final without enough room leaves the caller's length untouched.
  static constexpr bool kReportsNeededLength = false;
  // The length in bits must fit 64 bits.
  static bool IsSound(const Context& context) { return BytesHashed(context) <= UINT64_MAX / 8; }
};

}  // namespace

constinit const CkMethodRecord kCkSha1Method = CkDigestType<Traits>::kRecord;

int CkParamSha1(const void** descriptor) { return CkDescribe(CkDigestType<Traits>::kDescriptor, descriptor); }

void CkSha1Compress(uint32_t* state, const uint8_t* blocks, size_t count) {
  for (; count != 0; --count, blocks += kCkHashBlock) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    uint32_t window[16];
#pragma GCC unroll 80
    for (size_t step = 0; step < 80; ++step) {
      // The slot still holds the word from 16 steps ago, which the schedule needs as its fourth
      // input. Step 16 combines slots 13, 8, 2 and 0, then overwrites slot 0.
      uint32_t& word = window[step % 16];
      word = step < 16
                 ? CkLoadBig32(blocks + 4 * step)
                 : std::rotl(window[(step - 3) % 16] ^ window[(step - 8) % 16] ^ window[(step - 14) % 16] ^ word, 1);
      const uint32_t next = e + word + kRoundConstants[step / 20] + RoundFunction(step / 20, b, c, d) + std::rotl(a, 5);
      // The shift runs from e back to a, so that each variable is read before it is overwritten.
      e = d, d = c, c = std::rotl(b, 30), b = a, a = next;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
  }
}

void CkSha1Init(CkSha1Context& context) {
  context = {};
  std::ranges::copy(kInitialState, context.state);
}

void CkSha1Update(CkSha1Context& context, CkBytes data) {
  const uint64_t hashed = BytesHashed(context);
  context.bytesHigh = static_cast<uint32_t>((hashed + data.length) >> 32);
  // The low half may wrap, as the carry is already in the high half: 0xFFFFFFF0 plus 32 bytes
  // leaves 16 here and raises the high half by one.
  context.bytesLow += data.length;
  CkAbsorb<CkSha1Compress>(context, hashed, data);
}

void CkSha1Final(CkSha1Context& context, uint8_t* digest) {
  CkFinishHash<CkSha1Compress, std::endian::big>(context, BytesHashed(context), digest);
  CkSha1Init(context);
}
