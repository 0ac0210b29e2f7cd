#include "crypto/toolkit/bignum/montgomery.h"

#include <algorithm>

#include "crypto/toolkit/bignum/kernels.h"

namespace {

// Makes r a zeroed buffer for a double-length product and the carry of its reduction.
int StartProduct(const CkBigInt& m, CkBigInt& r) {
  const int n = 2 * m.used + 1;
  CK_TRY(CkBigIntReserve(n, r));
  std::fill_n(r.words, n, 0);
  r.used = n;
  return CkArithStatus::kOk;
}

// Adds the multiples of m that clear the low half of the product, then drops that half.
int ReduceProduct(const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  const int n = m.used;
  for (int i = 0; i < n; ++i) CkBigIntMulAddRow(r.words[i] * mPrime, m, 0, n, r, i);
  CkBigIntShiftRightWords(n, r);
  CkBigIntNormalise(n, r);
  return CkBigIntCompare(r, m) >= 0 ? CkBigIntSubInPlace(m, r) : CkArithStatus::kOk;
}

}  // namespace

int CkMontConstant(const CkBigInt& m, CkWord& mPrime) {
  if (CkBigIntIsEven(m)) return CkArithStatus::kBadModulus;
  // An odd number is its own inverse modulo 8, and each Hensel step doubles the number of correct bits.
  CkWord inverse = m.words[0];
  for (int bits = 3; bits < kCkWordBits; bits *= 2) inverse *= 2 - inverse * m.words[0];
  mPrime = 0 - inverse;
  return CkArithStatus::kOk;
}

int CkMontConvertIn(const CkBigInt& a, const CkBigInt& m, CkBigInt& r) {
  if (CkBigIntCompare(a, m) >= 0) return CkArithStatus::kNotBelowModulus;
  CkBigInt shifted;
  CK_TRY(CkBigIntReserve(2 * m.used, shifted));
  CK_TRY(CkBigIntCopy(a, shifted));
  CK_TRY(CkBigIntShiftLeftWords(m.used, shifted));
  return CkBigIntMod(shifted, m, r);
}

int CkMontConvertOut(const CkBigInt& a, const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  CK_TRY(StartProduct(m, r));
  std::copy_n(a.words, a.used, r.words);
  return ReduceProduct(m, mPrime, r);
}

int CkMontSquare(const CkBigInt& a, const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  CK_TRY(StartProduct(m, r));
  // Each cross product is formed once and then doubled.
  for (int i = 0; i < a.used - 1; ++i) CkBigIntMulAddRow(a.words[i], a, i + 1, a.used - i - 1, r, 2 * i + 1);
  CkKernelAdd(r.words, r.words, r.words, 2 * a.used);
  CkBigIntAddSquares(a, r);
  return ReduceProduct(m, mPrime, r);
}

int CkMontMultiply(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  CK_TRY(StartProduct(m, r));
  for (int i = 0; i < a.used; ++i) CkBigIntMulAddRow(a.words[i], b, 0, b.used, r, i);
  return ReduceProduct(m, mPrime, r);
}
