// Arithmetic modulo any m, greatest common divisors and inverses. No output may be an input.
#pragma once

#include "crypto/toolkit/bignum/bigint.h"

// The operands need not be below m; the result is.
[[nodiscard]] int CkModAdd(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkBigInt& r);
[[nodiscard]] int CkModSub(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkBigInt& r);
[[nodiscard]] int CkModMul(const CkBigInt& a, const CkBigInt& b, const CkBigInt& m, CkBigInt& r);

// r = r / 2 modulo an odd m.
[[nodiscard]] int CkModHalve(const CkBigInt& m, CkBigInt& r);

// a mod w; kBadModulus for w = 0. The second is the form for a w of 2^32 or more.
[[nodiscard]] int CkModWord(const CkBigInt& a, CkWord w, CkWord& remainder);
[[nodiscard]] int CkModWordLarge(const CkBigInt& a, CkWord w, CkWord& remainder);

// kGcdOfZeros when both are zero.
[[nodiscard]] int CkGcd(const CkBigInt& a, const CkBigInt& b, CkBigInt& g);
// Also finds u <= b and v <= a with u * a = g (mod b) and v * b = g (mod a).
[[nodiscard]] int CkExtendedGcd(const CkBigInt& a, const CkBigInt& b, CkBigInt& u, CkBigInt& v, CkBigInt& g);
// Advances the signed coefficients (s, x) of the extended algorithm to (x, s - q * x); out gets the new x as well.
[[nodiscard]] int CkExtendedGcdStep(CkBigInt& out, CkBigInt& scratch, const CkBigInt& q, int& sSign, int& xSign,
                                    CkBigInt& s, CkBigInt& x);

// r = 1/a mod m. kBadModulus for m = 0, kNotBelowModulus unless a < m, kNotInvertible.
[[nodiscard]] int CkModInverseEuclid(const CkBigInt& a, const CkBigInt& m, CkBigInt& r);
// The same, but free of divisions for an odd m, where an invertible a may also lie above m.
[[nodiscard]] int CkModInverse(const CkBigInt& a, const CkBigInt& m, CkBigInt& r);
