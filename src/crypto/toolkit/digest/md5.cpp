/*
 * Computes MD5 and offers it both as plain functions and as a digest method. Init, the updates and
 * Final share one context, whose bit count tells where in the buffer the next byte belongs. Whole
 * blocks go to the transform, which changes nothing but the four state words. Traits hands the
 * same functions to CkDigestType, which builds the method record and the snapshot calls from them.
 */
#include "crypto/toolkit/digest/md5.h"

#include <array>

#include "crypto/toolkit/digest/digest_type.h"

// The fields add up to 8 + 4 + 16 + 8 + 64 + 64 + 4 = 168, so there is no unnamed padding.
// Snapshots copy the context byte for byte, so another size would change their format.
static_assert(sizeof(CkMd5Context) == 168);

namespace {

constexpr uint32_t kInitialState[] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The whole part of 2^32 |sin(i + 1)|, by the recurrence sin(n + 1) = 2 cos(1) sin(n) - sin(n - 1).
constexpr auto kSines = [] {
  constexpr double kSinOne = 0.84147098480789650665;
  constexpr double kCosOne = 0.54030230586813971740;
  std::array<uint32_t, 64> sines{};
  double previous = 0;
  double sine = kSinOne;
  for (uint32_t& entry : sines) {
    // The cast drops the fraction. The first entry, from sin(1) = 0.84147, is 0xD76AA478.
    entry = static_cast<uint32_t>((sine < 0 ? -sine : sine) * 0x1p32);
    // The new sine is computed from the old pair before the exchange stores it and hands the old
    // sine to `previous`.
    previous = std::exchange(sine, 2 * kCosOne * sine - previous);
  }
  return sines;
}();

// Using the whole step number is fine because 16 times a stride vanishes modulo 16. Step 17 reads
// word (1 + 5 * 17) % 16 = 6.
constexpr size_t WordOfStep(size_t step) {
  constexpr size_t kFirst[] = {0, 1, 5, 0};
  constexpr size_t kStride[] = {1, 5, 3, 7};
  return (kFirst[step / 16] + kStride[step / 16] * step) % 16;
}

// The round function added to `sum`. Each step waits for b, so b enters as late as the function allows.
constexpr uint32_t AddRoundFunction(size_t round, uint32_t sum, uint32_t b, uint32_t c, uint32_t d) {
  switch (round) {
    case 0:
      return sum + (((c ^ d) & b) ^ d);
    case 1:
      // The two terms have no bit in common, so adding them equals joining them with an or.
      return sum + (c & ~d) + (b & d);
    case 2:
      return sum + (c ^ d ^ b);
    default:
      return sum + (c ^ (b | ~d));
  }
}

struct Traits : CkMd5 {
  static constexpr CkParamType kParamType = CkParamMd5;
  static constexpr uint8_t kStateTag[8] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x05};
  static constexpr bool kReportsNeededLength = true;
  // After 100 bytes, for example, the bit count is 800 and `buffered` must be 36.
  static bool IsSound(const Context& context) { return context.bits.Leaves(context.buffered); }
};

}  // namespace

constinit const CkMethodRecord kCkMd5Method = CkDigestType<Traits>::kRecord;

int CkParamMd5(const void** descriptor) { return CkDescribe(CkDigestType<Traits>::kDescriptor, descriptor); }

void CkMd5Transform(uint32_t* state, const uint8_t* blocks, size_t count) {
  // A count of zero is normal: CkAbsorb passes it when the data completes no further block.
  for (; count != 0; --count, blocks += kCkHashBlock) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
#pragma GCC unroll 64
    for (size_t step = 0; step < 64; ++step) {
      const uint32_t input = a + kSines[step] + CkLoadLittle32(blocks + 4 * WordOfStep(step));
      const uint32_t next = b + std::rotl(AddRoundFunction(step / 16, input, b, c, d), kRotations[step / 16][step % 4]);
      a = d, d = c, c = b, b = next;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
  }
}

void CkMd5Init(CkMd5Context& context) {
  context = {};
  std::ranges::copy(kInitialState, context.state);
}

void CkMd5Update(CkMd5Context& context, CkBytes data) {
  // CkAbsorb needs the length before this call to find the fill of the buffer, so it is read
  // before the count moves on.
  const uint64_t hashed = context.bits.Bytes();
  context.bits.SetBytes(hashed + data.length);
  context.buffered = context.bits.Bytes() % kCkHashBlock;
  CkAbsorb<CkMd5Transform>(context, hashed, data);
}

void CkMd5Final(CkMd5Context& context, uint8_t* digest) {
  CkFinishHash<CkMd5Transform, std::endian::little>(context, context.bits.Bytes(), digest);
  CkMd5Init(context);
}
