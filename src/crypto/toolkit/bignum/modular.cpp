/*
 * Reduces sums, differences, products and halves modulo m, and big numbers modulo a single word.
 * Sums and differences share ReduceInPlace, which divides only when the value is not below m.
 */
#include "crypto/toolkit/bignum/modular.h"

namespace {

constexpr int kHalfWordBits = kCkWordBits / 2;
constexpr CkWord kHalfWordMask = (CkWord{1} << kHalfWordBits) - 1;

int ReduceInPlace(const CkBigInt& m, CkBigInt& r) {
  if (CkBigIntCompare(r, m) < 0) return CkArithStatus::kOk;
  CkBigInt remainder;
  CK_TRY(CkBigIntMod(r, m, remainder));
  CkBigIntSwap(r, remainder);
  return CkArithStatus::kOk;
}

}  // namespace

int CkModAdd(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkBigInt& r) {
  CK_TRY(CkBigIntAdd(a, b, r));
  // For operands that are already reduced this spares the division.
  if (CkBigIntCompare(r, m) >= 0) CK_TRY(CkBigIntSubInPlace(m, r));
  return ReduceInPlace(m, r);
}

int CkModSub(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkBigInt& r) {
  int sign = 0;
  CK_TRY(CkBigIntDifference(a, b, sign, r));
  CK_TRY(ReduceInPlace(m, r));
  // Zero is left alone, since m - 0 would not be below m. For 3 - 10 modulo 5 the magnitude 7
  // reduces to 2, and the result is 5 - 2 = 3.
  if (sign > 0 || CkBigIntIsZero(r)) return CkArithStatus::kOk;
  CkBigInt magnitude;
  CkBigIntSwap(r, magnitude);
  return CkBigIntSub(m, magnitude, r);
}

int CkModMul(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkBigInt& r) {
  CkBigInt product;
  CK_TRY(CkBigIntMul(a, b, product));
  return CkBigIntMod(product, m, r);
}

int CkModHalve(const CkBigInt& m, CkBigInt& r) {
  // With m odd, an odd r becomes even, so the halving is exact: 3 modulo 7 gives 10 / 2 = 5.
  if (!CkBigIntIsEven(r)) CK_TRY(CkBigIntAddInPlace(m, r));
  CkBigIntHalve(r);
  return CkArithStatus::kOk;
}

int CkModWord(const CkBigInt& a, CkWord w, CkWord& remainder) {
  if (w == 0) return CkArithStatus::kBadModulus;
  if (w > kHalfWordMask) return CkModWordLarge(a, w, remainder);
  remainder = 0;
  for (int i = a.used - 1; i >= 0; --i) {
    // The remainder is below w and so below 2^32, which lets it move up half a word without losing
    // bits.
    remainder = (remainder << kHalfWordBits | a.words[i] >> kHalfWordBits) % w;
    remainder = (remainder << kHalfWordBits | (a.words[i] & kHalfWordMask)) % w;
  }
  return CkArithStatus::kOk;
}

int CkModWordLarge(const CkBigInt& a, CkWord w, CkWord& remainder) {
  if (w == 0) return CkArithStatus::kBadModulus;
  remainder = 0;
  // Here the remainder may fill a whole word, so it is joined with the next one in a double word.
  for (int i = a.used - 1; i >= 0; --i) remainder = CkLowWord(CkJoinWords(remainder, a.words[i]) % w);
  return CkArithStatus::kOk;
}
