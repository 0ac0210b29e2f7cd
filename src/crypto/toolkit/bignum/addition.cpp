#include <algorithm>

#include "crypto/toolkit/bignum/bigint.h"
#include "crypto/toolkit/bignum/kernels.h"

namespace {

// Adds the carry at the given word, lengthening r if it runs off the top.
int RippleCarry(CkWord carry, int index, CkBigInt& r) {
  for (; carry != 0 && index < r.used; ++index) carry = __builtin_add_overflow(r.words[index], carry, &r.words[index]);
  if (carry == 0) return CkArithStatus::kOk;
  if (r.allocated == r.used) CK_TRY(CkBigIntGrow(r.used + 2, r));
  r.words[r.used++] = carry;
  return CkArithStatus::kOk;
}

int RippleBorrow(CkWord borrow, int index, CkBigInt& r) {
  for (; borrow != 0 && index < r.used; ++index) {
    borrow = __builtin_sub_overflow(r.words[index], borrow, &r.words[index]);
  }
  CkBigIntNormalise(r.used - 1, r);
  return borrow == 0 ? CkArithStatus::kOk : CkArithStatus::kNegative;
}

// Gives r the length of a, and the words of a from `first` upward.
int CopyUpperWords(const CkBigInt& a, int first, CkBigInt& r) {
  if (r.allocated < a.used) CK_TRY(CkBigIntReserve(a.used + 1, r));
  std::copy(a.words + first, a.words + a.used, r.words + first);
  r.used = a.used;
  return CkArithStatus::kOk;
}

}  // namespace

int CkBigIntAdd(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) {
  if (a.used < b.used) return CkBigIntAdd(b, a, r);
  CK_TRY(CopyUpperWords(a, b.used, r));
  return RippleCarry(CkKernelAdd(r.words, a.words, b.words, b.used), b.used, r);
}

int CkBigIntAddWord(CkWord w, CkBigInt& r) { return RippleCarry(w, 0, r); }

int CkBigIntAddInPlace(const CkBigInt& a, CkBigInt& r) {
  if (r.used < a.used) {
    if (r.allocated < a.used) CK_TRY(CkBigIntGrow(a.used + 1, r));
    std::fill(r.words + r.used, r.words + a.used, 0);
    r.used = a.used;
  }
  return RippleCarry(CkKernelAdd(r.words, r.words, a.words, a.used), a.used, r);
}

int CkBigIntSub(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) {
  if (b.used > a.used) return CkArithStatus::kNegative;
  CK_TRY(CopyUpperWords(a, b.used, r));
  return RippleBorrow(CkKernelSub(r.words, a.words, b.words, b.used), b.used, r);
}

int CkBigIntSubWord(CkWord w, CkBigInt& r) { return RippleBorrow(w, 0, r); }

int CkBigIntSubInPlace(const CkBigInt& b, CkBigInt& r) {
  if (b.used > r.used) return CkArithStatus::kNegative;
  return RippleBorrow(CkKernelSub(r.words, r.words, b.words, b.used), b.used, r);
}

int CkBigIntSignedSub(const CkBigInt& a, int aSign, const CkBigInt& b, int bSign, CkBigInt& r, int& sign) {
  const bool below = CkBigIntCompare(a, b) < 0;
  sign = below ? -bSign : aSign;
  if (aSign != bSign) return CkBigIntAdd(a, b, r);
  return below ? CkBigIntSub(b, a, r) : CkBigIntSub(a, b, r);
}

int CkBigIntDifference(const CkBigInt& a, const CkBigInt& b, int& sign, CkBigInt& r) {
  return CkBigIntSignedSub(a, 1, b, 1, r, sign);
}
