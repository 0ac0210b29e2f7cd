#include "crypto/toolkit/bignum/crt.h"

#include "crypto/toolkit/bignum/exponentiation.h"
#include "crypto/toolkit/bignum/modular.h"

namespace {

int PowerModPrime(const CkBigInt& c, const CkBigInt& prime, const CkBigInt& exponent, CkBigInt& r,
                  const CkProgress* progress) {
  CkBigInt base;
  CK_TRY(CkBigIntMod(c, prime, base));
  return CkModExp(base, exponent, prime, r, progress);
}

// Garner's step. r is c^d modulo `product`, and becomes c^d modulo product * prime.
int IncludePrime(const CkBigInt& c, const CkBigInt& product, const CkBigInt& prime, const CkBigInt& exponent,
                 const CkBigInt& coefficient, CkBigInt& r, const CkProgress* progress) {
  CkBigInt residue, difference, factor, correction;
  CK_TRY(PowerModPrime(c, prime, exponent, residue, progress));
  CK_TRY(CkModSub(residue, r, prime, difference));
  CK_TRY(CkModMul(difference, coefficient, prime, factor));
  CK_TRY(CkBigIntMul(product, factor, correction));
  return CkBigIntAddInPlace(correction, r);
}

}  // namespace

int CkCrtCombine(const CkBigInt& c, int count, const CkBigInt* primes, const CkBigInt* exponents,
                 const CkBigInt* coefficients, CkBigInt& r, const CkProgress* progress) {
  CK_TRY(CkCrtCombine2(c, primes[0], primes[1], exponents[0], exponents[1], coefficients[0], r, progress));
  CkBigInt product, next;
  CK_TRY(CkBigIntCopy(primes[0], product));
  for (int i = 2; i < count; ++i) {
    CK_TRY(CkBigIntMul(product, primes[i - 1], next));
    CkBigIntSwap(product, next);
    CK_TRY(IncludePrime(c, product, primes[i], exponents[i], coefficients[i - 1], r, progress));
  }
  return CkArithStatus::kOk;
}

int CkCrtCombine2(const CkBigInt& c, const CkBigInt& p, const CkBigInt& q, const CkBigInt& dP, const CkBigInt& dQ,
                  const CkBigInt& qInverse, CkBigInt& r, const CkProgress* progress) {
  if (CkProgressCheck(progress)) return CkArithStatus::kCancelled;
  CK_TRY(PowerModPrime(c, q, dQ, r, progress));
  return IncludePrime(c, q, p, dP, qInverse, r, progress);
}
