/*
 * Finds greatest common divisors and modular inverses, by Euclid's divisions or, for an odd
 * modulus, by halving and subtracting. While the extended algorithm runs, its coefficients are
 * magnitudes with separate signs; CkExtendedGcd makes them non-negative at the end. CkModInverse
 * works on two InversionRow values and turns to CkModInverseEuclid for an even modulus or when no
 * inverse is found.
 */
#include "crypto/toolkit/bignum/modular.h"

namespace {

// Euclid's algorithm for large >= small > 0. Finds g and the signed x with x * large = g (mod small).
int FindFirstCoefficient(const CkBigInt& large, const CkBigInt& small, CkBigInt& x, int& xSign, CkBigInt& g) {
  CkBigInt dividend, quotient, remainder, s, next, scratch;
  int sSign = 1;
  xSign = 1;
  CK_TRY(CkBigIntCopy(large, dividend));
  CK_TRY(CkBigIntCopy(small, g));
  CK_TRY(CkBigIntSetWord(1, s));
  CK_TRY(CkBigIntSetWord(0, x));
  // Modulo small, s * large = dividend and x * large = g hold on every pass, so x ends as the
  // coefficient of the last nonzero remainder. For 7 and 5, g runs through 5, 2, 1 and x through
  // 0, 1, -2; indeed -2 * 7 = 1 (mod 5).
  for (;;) {
    CK_TRY(CkBigIntDivMod(dividend, g, quotient, remainder));
    if (CkBigIntIsZero(remainder)) return CkArithStatus::kOk;
    CK_TRY(CkExtendedGcdStep(next, scratch, quotient, sSign, xSign, s, x));
    CkBigIntSwap(dividend, g);
    CkBigIntSwap(g, remainder);
  }
}

// r = bound - r.
int Complement(const CkBigInt& bound, CkBigInt& r) {
  CkBigInt magnitude;
  CkBigIntSwap(r, magnitude);
  return CkBigIntSub(bound, magnitude, r);
}

// One side of the binary inversion of a modulo m, which keeps factor * a = value (mod m).
struct InversionRow {
  CkBigInt value;
  CkBigInt factor;

  int Set(const CkBigInt& startValue, CkWord startFactor) {
    CK_TRY(CkBigIntCopy(startValue, value));
    return CkBigIntSetWord(startFactor, factor);
  }

  // The value must not be zero, which is even however often it is halved.
  int MakeOdd(const CkBigInt& m) {
    while (CkBigIntIsEven(value)) {
      CkBigIntHalve(value);
      CK_TRY(CkModHalve(m, factor));
    }
    return CkArithStatus::kOk;
  }

  // The value must be at least other.value. Adding m first keeps the factor from going negative
  // and does not change it modulo m.
  int Subtract(const InversionRow& other, const CkBigInt& m) {
    CK_TRY(CkBigIntSubInPlace(other.value, value));
    if (CkBigIntCompare(factor, other.factor) < 0) CK_TRY(CkBigIntAddInPlace(m, factor));
    return CkBigIntSubInPlace(other.factor, factor);
  }
};

}  // namespace

int CkGcd(const CkBigInt& a, const CkBigInt& b, CkBigInt& g) {
  if (CkBigIntIsZero(a) && CkBigIntIsZero(b)) return CkArithStatus::kGcdOfZeros;
  CkBigInt divisor, remainder;
  CK_TRY(CkBigIntCopy(a, g));
  CK_TRY(CkBigIntCopy(b, divisor));
  while (!CkBigIntIsZero(divisor)) {
    CK_TRY(CkBigIntMod(g, divisor, remainder));
    CkBigIntSwap(g, divisor);
    CkBigIntSwap(divisor, remainder);
  }
  return CkArithStatus::kOk;
}

int CkExtendedGcdStep(CkBigInt& out, CkBigInt& scratch, const CkBigInt& q, int& sSign, int& xSign, CkBigInt& s,
                      CkBigInt& x) {
  int outSign = 0;
  CK_TRY(CkBigIntMul(q, x, scratch));
  CK_TRY(CkBigIntSignedSub(s, sSign, scratch, xSign, out, outSign));
  sSign = xSign;
  xSign = outSign;
  CkBigIntSwap(s, x);
  return CkBigIntCopy(out, x);
}

int CkExtendedGcd(const CkBigInt& a, const CkBigInt& b, CkBigInt& u, CkBigInt& v, CkBigInt& g) {
  if (CkBigIntCompare(a, b) < 0) return CkExtendedGcd(b, a, v, u, g);
  if (CkBigIntIsZero(a)) return CkArithStatus::kGcdOfZeros;
  if (CkBigIntIsZero(b)) {
    CK_TRY(CkBigIntCopy(a, g));
    CK_TRY(CkBigIntSetWord(0, u));
    return CkBigIntSetWord(1, v);
  }

  int uSign = 0;
  CK_TRY(FindFirstCoefficient(a, b, u, uSign, g));
  // u is 0 only when b divides a; then g is b, and 1 * b = g.
  if (CkBigIntIsZero(u)) return CkBigIntSetWord(1, v);

  // v = (g - u * a) / b. Exactly one of u and v is negative.
  CkBigInt product, remainder;
  // For 7 and 5, u is -2, so the product becomes 14 + 1 = 15 and v is 3. The negative u then turns
  // into 5 - 2 = 3.
  CK_TRY(CkBigIntMul(u, a, product));
  CK_TRY(uSign > 0 ? CkBigIntSubInPlace(g, product) : CkBigIntAddInPlace(g, product));
  CK_TRY(CkBigIntDivMod(product, b, v, remainder));
  return uSign > 0 ? Complement(a, v) : Complement(b, u);
}

int CkModInverseEuclid(const CkBigInt& a, const CkBigInt& m, CkBigInt& r) {
  if (CkBigIntIsZero(m)) return CkArithStatus::kBadModulus;
  if (CkBigIntCompare(a, m) >= 0) return CkArithStatus::kNotBelowModulus;
  CkBigInt unused, g;
  CK_TRY(CkExtendedGcd(a, m, r, unused, g));
  return CkBigIntIsOne(g) ? CkArithStatus::kOk : CkArithStatus::kNotInvertible;
}

int CkModInverse(const CkBigInt& a, const CkBigInt& m, CkBigInt& r) {
  if (CkBigIntIsEven(m)) return CkModInverseEuclid(a, m, r);
  InversionRow u, v;
  CK_TRY(u.Set(a, 1));
  CK_TRY(v.Set(m, 0));
  // Both values are odd before the subtraction, so the difference is even and shrinks further on
  // the next pass. Equal values are subtracted in u, so u reaches zero and v never does. For 1/3
  // mod 7, v goes from 7 to 4 and then 1, with factor 5: 5 * 3 = 15 = 1 (mod 7).
  while (!CkBigIntIsZero(u.value)) {
    CK_TRY(u.MakeOdd(m));
    CK_TRY(v.MakeOdd(m));
    CK_TRY(CkBigIntCompare(u.value, v.value) < 0 ? v.Subtract(u, m) : u.Subtract(v, m));
  }
  // v has become the common divisor. If that is not 1, the general algorithm names the failure.
  return CkBigIntIsOne(v.value) ? CkBigIntMod(v.factor, m, r) : CkModInverseEuclid(a, m, r);
}
