// The output serves as a buffer of 3n words: the product goes to the upper 2n, and is reduced into the lower n.
#include <algorithm>

#include "crypto/toolkit/bignum/kernels.h"
#include "crypto/toolkit/bignum/montgomery.h"
#include "crypto/toolkit/core/memory.h"

namespace {

// Moduli of this size have no kernels of their own and run as two halves.
constexpr int kSplitWords = 32;
constexpr int kHalfWords = kSplitWords / 2;

// An operand as n words. The rare one that is shorter is copied and padded with zeros.
class PaddedOperand {
 public:
  PaddedOperand(const CkBigInt& a, int n) : words_(a.used < n ? copy_ : a.words) {
    if (words_ == copy_) std::fill(std::copy_n(a.words, a.used, copy_), copy_ + n, 0);
  }
  PaddedOperand(const PaddedOperand&) = delete;
  PaddedOperand& operator=(const PaddedOperand&) = delete;
  ~PaddedOperand() {
    if (words_ == copy_) CkWipe(copy_, sizeof copy_);
  }

  const CkWord* Words() const { return words_; }

 private:
  CkWord copy_[kSplitWords];
  const CkWord* words_;
};

// Adds a product of a low and a high half into the middle of the whole product.
void AddCrossProduct(CkWord* product, const CkWord* cross, CkWord crossCarry) {
  CkWord* middle = product + kHalfWords;
  CkKernelCarry(middle + kSplitWords, crossCarry + CkKernelAdd(middle, middle, cross, kSplitWords));
}

void SquareByHalves(CkWord* product, const CkWord* a) {
  CkKernelSquare16(product, a);
  CkKernelSquare16(product + kSplitWords, a + kHalfWords);
  CkWord cross[kSplitWords];
  CkKernelMultiply16(cross, a, a + kHalfWords);
  AddCrossProduct(product, cross, CkKernelAdd(cross, cross, cross, kSplitWords));
  CkWipe(cross, sizeof cross);
}

void MultiplyByHalves(CkWord* product, const CkWord* a, const CkWord* b) {
  CkKernelMultiply16(product, a, b);
  CkKernelMultiply16(product + kSplitWords, a + kHalfWords, b + kHalfWords);
  CkWord cross[2][kSplitWords];
  CkKernelMultiply16(cross[0], a, b + kHalfWords);
  CkKernelMultiply16(cross[1], a + kHalfWords, b);
  AddCrossProduct(product, cross[0], CkKernelAdd(cross[0], cross[0], cross[1], kSplitWords));
  CkWipe(cross, sizeof cross);
}

constexpr CkKernelSet kSplitKernels = {kSplitWords, SquareByHalves, MultiplyByHalves, CkKernelReduceBlocks};

const CkKernelSet* KernelsFor(const CkBigInt& m) {
  return m.used == kSplitWords ? &kSplitKernels : CkFindKernels(m.used);
}

int ReduceProduct(const CkKernelSet& kernels, const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  kernels.reduce(r.words, r.words + m.used, m.words, m.used, mPrime);
  CkBigIntNormalise(m.used - 1, r);
  return CkArithStatus::kOk;
}

}  // namespace

int CkMontSquareFixed(const CkBigInt& a, const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  const CkKernelSet* kernels = KernelsFor(m);
  if (kernels == nullptr) return CkMontSquare(a, m, mPrime, r);
  const int n = m.used;
  CK_TRY(CkBigIntReserve(3 * n, r));
  kernels->square(r.words + n, PaddedOperand(a, n).Words());
  return ReduceProduct(*kernels, m, mPrime, r);
}

int CkMontMultiplyFixed(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkWord mPrime, CkBigInt& r) {
  const CkKernelSet* kernels = KernelsFor(m);
  if (kernels == nullptr) return CkMontMultiply(a, b, m, mPrime, r);
  const int n = m.used;
  CK_TRY(CkBigIntReserve(3 * n, r));
  kernels->multiply(r.words + n, PaddedOperand(a, n).Words(), PaddedOperand(b, n).Words());
  return ReduceProduct(*kernels, m, mPrime, r);
}
