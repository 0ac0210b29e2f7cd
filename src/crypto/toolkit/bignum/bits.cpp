#include <algorithm>
#include <bit>

#include "crypto/toolkit/bignum/bigint.h"

namespace {

CkWord MaskOfBit(int k) { return CkWord{1} << (k % kCkWordBits); }

// The two shifts by 1 to 63 bits.
int ShiftBitsLeft(int bits, CkBigInt& r) {
  const int top = r.used - 1;
  if (const CkWord overflow = r.words[top] >> (kCkWordBits - bits); overflow != 0) {
    if (r.allocated == r.used) CK_TRY(CkBigIntGrow(r.used + 2, r));
    r.words[r.used++] = overflow;
  }
  for (int i = top; i > 0; --i) r.words[i] = r.words[i] << bits | r.words[i - 1] >> (kCkWordBits - bits);
  r.words[0] <<= bits;
  return CkArithStatus::kOk;
}

void ShiftBitsRight(int bits, CkBigInt& r) {
  const int top = r.used - 1;
  for (int i = 0; i < top; ++i) r.words[i] = r.words[i] >> bits | r.words[i + 1] << (kCkWordBits - bits);
  r.words[top] >>= bits;
  CkBigIntNormalise(top, r);
}

}  // namespace

uint32_t CkBigIntBitLength(const CkBigInt& a) {
  if (a.used == 0) return 0;
  const int64_t bits = int64_t{a.used} * kCkWordBits - std::countl_zero(a.words[a.used - 1] | 1);
  return static_cast<uint32_t>(std::min<int64_t>(bits, UINT32_MAX));
}

void CkWordLeadingZeros(const CkBigInt& a, int& count) { count = std::countl_zero(a.words[a.used - 1]); }

uint32_t CkBigIntBitAt(const CkBigInt& a, uint32_t k) {
  const auto index = static_cast<int>(k / kCkWordBits);
  return index < a.used ? a.words[index] >> (k % kCkWordBits) & 1 : 0;
}

void CkBigIntTestBit(int k, const CkBigInt& a, int& bit) { bit = static_cast<int>(CkBigIntBitAt(a, k)); }

void CkBigIntClearBit(int k, CkBigInt& r) {
  const int index = k / kCkWordBits;
  if (index >= r.used) return;
  r.words[index] &= ~MaskOfBit(k);
  CkBigIntNormalise(r.used - 1, r);
}

int CkBigIntSetBit(int k, CkBigInt& r) {
  const int index = k / kCkWordBits;
  if (index >= r.used) {
    if (r.allocated <= index) CK_TRY(CkBigIntGrow(index + 2, r));
    std::fill(r.words + r.used, r.words + index + 1, 0);
    r.used = index + 1;
  }
  r.words[index] |= MaskOfBit(k);
  return CkArithStatus::kOk;
}

int CkBigIntSetPowerOfTwo(int k, CkBigInt& r) {
  if (k < 0) return CkArithStatus::kMalformed;
  r.used = 0;
  return CkBigIntSetBit(k, r);
}

int CkBigIntShiftLeftWords(int k, CkBigInt& r) {
  if (k < 1 || CkBigIntIsZero(r)) return CkArithStatus::kOk;
  if (const int64_t n = int64_t{r.used} + k; r.allocated < n) CK_TRY(CkBigIntGrow(n + 1, r));
  std::copy_backward(r.words, r.words + r.used, r.words + r.used + k);
  std::fill_n(r.words, k, 0);
  r.used += k;
  return CkArithStatus::kOk;
}

int CkBigIntShiftLeft(int k, CkBigInt& r) {
  if (k < 1) return CkArithStatus::kOk;
  CK_TRY(CkBigIntShiftLeftWords(k / kCkWordBits, r));
  return k % kCkWordBits == 0 ? CkArithStatus::kOk : ShiftBitsLeft(k % kCkWordBits, r);
}

void CkBigIntShiftRightWords(int k, CkBigInt& r) {
  if (k < 1) return;
  if (k < r.used) {
    std::copy(r.words + k, r.words + r.used, r.words);
    r.used -= k;
  } else {
    r.words[0] = 0;
    r.used = 1;
  }
}

void CkBigIntShiftRight(int k, CkBigInt& r) {
  if (k < 1) return;
  CkBigIntShiftRightWords(k / kCkWordBits, r);
  if (k % kCkWordBits != 0) ShiftBitsRight(k % kCkWordBits, r);
}

void CkBigIntHalve(CkBigInt& r) { ShiftBitsRight(1, r); }

int CkBigIntHalveInto(const CkBigInt& a, CkBigInt& r) {
  CK_TRY(CkBigIntCopy(a, r));
  CkBigIntHalve(r);
  return CkArithStatus::kOk;
}
