// Long division: Knuth's Algorithm D (The Art of Computer Programming, volume 2, 4.3.1) on 64-bit digits.
#include "crypto/toolkit/bignum/bigint.h"
#include "crypto/toolkit/bignum/kernels.h"

namespace {

// Divides the n + 1 words of the window, leaving the remainder there. The quotient must fit one word.
CkWord DivideWindow(CkWord* window, const CkBigInt& divisor) {
  const int n = divisor.used;
  CkWord digit = CkWordDivEstimate(window[n], window[n - 1], divisor.words[n - 1]);
  window[n] -= CkKernelMulSub(window, divisor.words, n, digit);
  // The divisor's top bit is set, so the estimate is at most two too high. Until it is right, the window is negative.
  for (; window[n] != 0; --digit) window[n] += CkKernelAdd(window, window, divisor.words, n);
  return digit;
}

}  // namespace

int CkBigIntDivMod(const CkBigInt& a, const CkBigInt& b, CkBigInt& q, CkBigInt& r) {
  if (CkBigIntIsZero(b)) return CkArithStatus::kDivisionByZero;
  if (CkBigIntCompare(a, b) < 0) {
    CK_TRY(CkBigIntCopy(a, r));
    return CkBigIntSetWord(0, q);
  }

  int shift = 0;
  CkWordLeadingZeros(b, shift);
  CkBigInt divisor;
  CK_TRY(CkBigIntCopy(b, divisor));
  CK_TRY(CkBigIntShiftLeft(shift, divisor));

  // The dividend gets one more word, which is zero unless the shift reaches it.
  CK_TRY(CkBigIntReserve(a.used + 1, r));
  CK_TRY(CkBigIntCopy(a, r));
  r.words[a.used] = 0;
  CK_TRY(CkBigIntShiftLeft(shift, r));

  const int topDigit = a.used - b.used;
  CK_TRY(CkBigIntReserve(topDigit + 1, q));
  for (int i = topDigit; i >= 0; --i) q.words[i] = DivideWindow(r.words + i, divisor);
  CkBigIntNormalise(topDigit, q);
  CkBigIntNormalise(b.used - 1, r);
  CkBigIntShiftRight(shift, r);
  return CkArithStatus::kOk;
}

int CkBigIntMod(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) {
  CkBigInt quotient;
  return CkBigIntDivMod(a, b, quotient, r);
}
