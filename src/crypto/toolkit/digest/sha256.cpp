/*
 * Computes SHA-256 and offers it both as plain functions and as a digest method. The initial state
 * and step constants are derived from prime numbers at compile time instead of being listed. At
 * run time the context's bit count governs buffering and padding, while the transform works on the
 * eight state words and a local window of the message schedule. Final resets the context, so a new
 * message can follow without another Init.
 */
#include "crypto/toolkit/digest/sha256.h"

#include <array>

#include "crypto/toolkit/digest/digest_type.h"

// The fields before `compression` fill 112 bytes, a multiple of 8, so no unnamed padding gets into
// a snapshot.
static_assert(sizeof(CkSha256Context) == 120);

namespace {

constexpr bool IsPrime(uint32_t number) {
  // Divisors up to the square root suffice. For 2 and 3 the loop does not run at all, which
  // rightly makes them prime; 0 and 1 would pass too, but the search starts at 2.
  for (uint32_t divisor = 2; divisor * divisor <= number; ++divisor) {
    if (number % divisor == 0) return false;
  }
  return true;
}

// The first 32 bits of the fraction of a square or cube root below 8, found bit by bit.
constexpr uint32_t RootFraction(uint32_t number, int degree) {
  // Scaling by 2^32 per degree makes the integer root equal the real root times 2^32. The largest
  // input is 311, the 64th prime, and 311 * 2^96 fits 128 bits.
  const __uint128_t scaled = __uint128_t{number} << (32 * degree);
  uint64_t root = 0;
  // The start is the bit worth 4, the highest in a root below 8. For the square root of 2, the
  // bits worth 4 and 2 are refused and the one worth 1 is kept. Trial values stay below 2^35, so
  // even their cubes fit 128 bits.
  for (uint64_t bit = uint64_t{4} << 32; bit != 0; bit >>= 1) {
    __uint128_t power = 1;
    for (int i = 0; i < degree; ++i) power *= root | bit;
    if (power <= scaled) root |= bit;
  }
  // The cast cuts off the whole part, leaving 0x6A09E667 for the square root of 2.
  return static_cast<uint32_t>(root);
}

template <size_t kCount>
constexpr std::array<uint32_t, kCount> RootFractionsOfPrimes(int degree) {
  std::array<uint32_t, kCount> fractions{};
  for (uint32_t number = 2, found = 0; found < kCount; ++number) {
    if (IsPrime(number)) fractions[found++] = RootFraction(number, degree);
  }
  return fractions;
}

constexpr auto kInitialState = RootFractionsOfPrimes<8>(2);
constexpr auto kStepConstants = RootFractionsOfPrimes<64>(3);

// The standard's four sigma functions, with the rotations nested so that each needs one copy of x instead of three.
constexpr uint32_t Sum0(uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 9) ^ x, 11) ^ x, 2); }
// The nested amounts add up from the outside in: 6, 6 + 5 = 11 and 6 + 5 + 14 = 25 are the
// standard's rotations.
constexpr uint32_t Sum1(uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 14) ^ x, 5) ^ x, 6); }
constexpr uint32_t Sigma0(uint32_t x) { return std::rotr(std::rotr(x, 11) ^ x, 7) ^ (x >> 3); }
constexpr uint32_t Sigma1(uint32_t x) { return std::rotr(std::rotr(x, 2) ^ x, 17) ^ (x >> 10); }

// Takes the bit of f where e is set and that of g elsewhere.
constexpr uint32_t Choose(uint32_t e, uint32_t f, uint32_t g) { return ((f ^ g) & e) ^ g; }
// This step's a ^ b is the next one's b ^ c.
constexpr uint32_t Majority(uint32_t a, uint32_t b, uint32_t c) { return ((a ^ b) & (b ^ c)) ^ b; }

struct Traits : CkSha256 {
  static constexpr CkParamType kParamType = CkParamSha256;
  static constexpr uint8_t kStateTag[16] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
  static constexpr bool kReportsNeededLength = false;
  static bool IsSound(const Context& context) { return context.bits.Leaves(context.buffered); }
};

}  // namespace

constinit const CkMethodRecord kCkSha256Method = CkDigestType<Traits>::kRecord;

int CkParamSha256(const void** descriptor) { return CkDescribe(CkDigestType<Traits>::kDescriptor, descriptor); }

void CkSha256Transform(uint32_t* state, const uint8_t* blocks, size_t count) {
  for (; count != 0; --count, blocks += kCkHashBlock) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint32_t window[16];
#pragma GCC unroll 64
    for (size_t step = 0; step < 64; ++step) {
      // Sixteen slots are enough because the schedule looks back 16 words at most. Step 16 adds to
      // slot 0, its own old value, terms from slots 1, 9 and 14.
      uint32_t& word = window[step % 16];
      word = step < 16
                 ? CkLoadBig32(blocks + 4 * step)
                 : word + Sigma0(window[(step - 15) % 16]) + window[(step - 7) % 16] + Sigma1(window[(step - 2) % 16]);
      const uint32_t t1 = h + word + kStepConstants[step] + Choose(e, f, g) + Sum1(e);
      const uint32_t t2 = Majority(a, b, c) + Sum0(a);
      // The order matters: e takes d + t1 before d is replaced by c, and a changes last, after b
      // has copied it.
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
  }
}

void CkSha256Init(CkSha256Context& context) {
  context = {};
  std::ranges::copy(kInitialState, context.state);
}

void CkSha256Update(CkSha256Context& context, CkBytes data) {
  const uint64_t hashed = context.bits.Bytes();
  context.bits.SetBytes(hashed + data.length);
  // Hashing goes by the bit count; `buffered` is kept in step because IsSound compares the two
  // when a snapshot is restored.
  context.buffered = context.bits.Bytes() % kCkHashBlock;
  CkAbsorb<CkSha256Transform>(context, hashed, data);
}

void CkSha256Final(CkSha256Context& context, uint8_t* digest) {
  CkFinishHash<CkSha256Transform, std::endian::big>(context, context.bits.Bytes(), digest);
  // Besides readying the context, this clears the tail of the message from the buffer.
  CkSha256Init(context);
}
