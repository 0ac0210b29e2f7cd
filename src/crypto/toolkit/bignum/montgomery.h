// Multiplication modulo an odd m without division.
//
// With n the word count of m and R = 2^(64n), a residue x is held as x * R mod m. Operands must be below m, and the
// output must not be an input.
#pragma once

#include "crypto/toolkit/bignum/bigint.h"

// mPrime = -1/m mod 2^64; kBadModulus for an even m.
[[nodiscard]] int CkMontConstant(const CkBigInt& m, CkWord& mPrime);

// r = a * R mod m; kNotBelowModulus unless a < m.
[[nodiscard]] int CkMontConvertIn(const CkBigInt& a, const CkBigInt& m, CkBigInt& r);
// r = a / R mod m.
[[nodiscard]] int CkMontConvertOut(const CkBigInt& a, const CkBigInt& m, CkWord mPrime, CkBigInt& r);

// r = a * a / R and r = a * b / R mod m.
[[nodiscard]] int CkMontSquare(const CkBigInt& a, const CkBigInt& m, CkWord mPrime, CkBigInt& r);
[[nodiscard]] int CkMontMultiply(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkWord mPrime, CkBigInt& r);

// The same through the unrolled kernels, for moduli of 2, 4, 6, 8, 11, 16 or 32 words. Others go to the routines above.
[[nodiscard]] int CkMontSquareFixed(const CkBigInt& a, const CkBigInt& m, CkWord mPrime, CkBigInt& r);
[[nodiscard]] int CkMontMultiplyFixed(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkWord mPrime,
                                      CkBigInt& r);

using CkMontSquareRoutine = decltype(&CkMontSquare);
using CkMontMultiplyRoutine = decltype(&CkMontMultiply);
