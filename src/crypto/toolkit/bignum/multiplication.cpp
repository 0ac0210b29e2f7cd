/*
 * Computes products and squares of numbers kept as 64-bit words, lowest word first. Equal-length
 * factors use a fixed-width kernel where one is found; others are multiplied row by row.
 */
#include <algorithm>

#include "crypto/toolkit/bignum/bigint.h"
#include "crypto/toolkit/bignum/kernels.h"

int CkBigIntMul(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) {
  const int n = a.used + b.used;
  CK_TRY(CkBigIntReserve(n, r));
  if (const CkKernelSet* kernels = a.used == b.used ? CkFindKernels(a.used) : nullptr) {
    kernels->multiply(r.words, a.words, b.words);
  } else {
    // Each row adds into r, so r must start at zero. It must not share its words with a or b,
    // which are read afterwards.
    std::fill_n(r.words, n, 0);
    for (int i = 0; i < a.used; ++i) CkBigIntMulAddRow(a.words[i], b, 0, b.used, r, i);
  }
  CkBigIntNormalise(n - 1, r);
  return CkArithStatus::kOk;
}

void CkBigIntMulAddRow(CkWord w, const CkBigInt& a, int aOffset, int n, CkBigInt& r, int rOffset) {
  CkWord* row = r.words + rOffset;
  CkKernelCarry(row + n, CkKernelMulAdd(row, a.words + aOffset, n, w));
}

void CkBigIntAddSquares(const CkBigInt& a, CkBigInt& r) {
  CkWord carry = 0;
  CkWord* pair = r.words;
  for (int i = 0; i < a.used; ++i, pair += 2) {
    // A square is at most 2^128 - 2^65 + 1, so adding the carry to it cannot overflow.
    CkDoubleWord sum = CkDoubleWord{a.words[i]} * a.words[i] + carry;
    carry = __builtin_add_overflow(sum, CkJoinWords(pair[1], pair[0]), &sum);
    pair[0] = CkLowWord(sum);
    pair[1] = CkHighWord(sum);
  }
  CkKernelCarry(pair, carry);
}
