// The inner loops of the arithmetic, on bare arrays of words, least significant first. They allocate nothing and
// cannot fail; lengths and room are the caller's business.
//
// For an n-word modulus m, R is 2^(64n) and mPrime is -1/m mod 2^64.
#pragma once

#include "crypto/toolkit/bignum/word.h"

// out = a + b, or a - b, over n words; returns the carry or borrow. out may be a or b.
CkWord CkKernelAdd(CkWord* out, const CkWord* a, const CkWord* b, int n);
CkWord CkKernelSub(CkWord* out, const CkWord* a, const CkWord* b, int n);

// out += a * w, or out -= a * w, over n words; returns the word to carry into, or borrow from, out[n].
CkWord CkKernelMulAdd(CkWord* out, const CkWord* a, int n, CkWord w);
CkWord CkKernelMulSub(CkWord* out, const CkWord* a, int n, CkWord w);

// Adds the carry into out[0] and on upward for as long as words overflow. The sum must fit the array.
inline void CkKernelCarry(CkWord* out, CkWord carry) {
  for (; carry != 0; ++out) carry = __builtin_add_overflow(*out, carry, out);
}

// 1, 0 or -1 as a is above, equal to or below b.
int CkKernelCompare(const CkWord* a, const CkWord* b, int n);

// Straight-line code for operands of N words. No output may overlap an input.
template <int N>
struct CkFixedKernels {
  // out has 2N words.
  static void Square(CkWord* out, const CkWord* a);
  static void Multiply(CkWord* out, const CkWord* a, const CkWord* b);

  // out = t / R mod m, for 2N words t below m * R. The word count is ignored. Returns the carry that left the top word
  // before the final subtraction of m.
  static CkWord Reduce(CkWord* out, const CkWord* t, const CkWord* m, int n, CkWord mPrime);
};

// The same reduction for any multiple of 8 words from 16.
CkWord CkKernelReduceBlocks(CkWord* out, const CkWord* t, const CkWord* m, int n, CkWord mPrime);

constexpr auto CkKernelSquare2 = CkFixedKernels<2>::Square;
constexpr auto CkKernelSquare4 = CkFixedKernels<4>::Square;
constexpr auto CkKernelSquare6 = CkFixedKernels<6>::Square;
constexpr auto CkKernelSquare8 = CkFixedKernels<8>::Square;
constexpr auto CkKernelSquare11 = CkFixedKernels<11>::Square;
constexpr auto CkKernelSquare16 = CkFixedKernels<16>::Square;

constexpr auto CkKernelMultiply2 = CkFixedKernels<2>::Multiply;
constexpr auto CkKernelMultiply4 = CkFixedKernels<4>::Multiply;
constexpr auto CkKernelMultiply6 = CkFixedKernels<6>::Multiply;
constexpr auto CkKernelMultiply8 = CkFixedKernels<8>::Multiply;
constexpr auto CkKernelMultiply11 = CkFixedKernels<11>::Multiply;
constexpr auto CkKernelMultiply16 = CkFixedKernels<16>::Multiply;

constexpr auto CkKernelReduce2 = CkFixedKernels<2>::Reduce;
constexpr auto CkKernelReduce4 = CkFixedKernels<4>::Reduce;
constexpr auto CkKernelReduce6 = CkFixedKernels<6>::Reduce;
constexpr auto CkKernelReduce8 = CkFixedKernels<8>::Reduce;
constexpr auto CkKernelReduce11 = CkFixedKernels<11>::Reduce;
constexpr auto CkKernelReduce16 = CkFixedKernels<16>::Reduce;

struct CkKernelSet {
  int words;
  decltype(CkKernelSquare2) square;
  decltype(CkKernelMultiply2) multiply;
  decltype(CkKernelReduce2) reduce;
};

// The kernels for operands of n words; null for a size that has none.
const CkKernelSet* CkFindKernels(int n);
