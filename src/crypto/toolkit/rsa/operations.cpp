/*
 * Turns RSA keys into big integers and applies the public or the private operation to one block.
 * Load must succeed before Apply. The private side multiplies the block by A, raises it through
 * the primes with the Chinese remainder theorem, and takes the blinding off with B.
 */
#include "crypto/toolkit/rsa/operations.h"

#include "crypto/toolkit/bignum/crt.h"
#include "crypto/toolkit/bignum/exponentiation.h"
#include "crypto/toolkit/bignum/modular.h"
#include "crypto/toolkit/core/status.h"

int CkRsaPublicOperation::Load(const CkRsaPublicKey& key) {
  CK_TRY(CkBigIntMapError(CkBigIntFromBytes(key.modulus, n_)));
  CK_TRY(CkBigIntMapError(CkBigIntFromBytes(key.publicExponent, e_)));
  // An exponent of 1 would return the block unchanged.
  return CkBigIntIsOne(e_) ? CkMethodStatus::kBadExponent : CkMethodStatus::kOk;
}

int CkRsaPublicOperation::Apply(CkBytes block, CkBigInt& result, const CkProgress* progress) {
  CkBigInt x;
  CK_TRY(CkBigIntFromBytes(block, x));
  return CkModExp(x, e_, n_, result, progress);
}

int CkRsaPrivateOperation::Load(const CkRsaMultiPrimePrivateKey& key) { return CkBigIntMapError(LoadNumbers(key)); }

int CkRsaPrivateOperation::Load(const CkRsaBlindedKey& key) {
  fixedPair_ = true;
  CK_TRY(CkBigIntMapError(CkBigIntFromBytes(key.a, a_)));
  CK_TRY(CkBigIntMapError(CkBigIntFromBytes(key.b, b_)));
  return Load(key.key);
}

// The private exponent itself is never used. The public one must be there: blinding without it garbles the result.
int CkRsaPrivateOperation::LoadNumbers(const CkRsaMultiPrimePrivateKey& key) {
  CK_TRY(CkBigIntFromBytes(key.modulus, n_));
  CK_TRY(CkBigIntFromBytes(key.publicExponent, e_));
  const uint32_t count = key.primeCount;
  // Each prime after the first has a coefficient, so three primes have two, and prime i goes with
  // coefficient i - 1.
  if (!primes_.Allocate(count) || !exponents_.Allocate(count) || !coefficients_.Allocate(count - 1)) {
    return CkArithStatus::kNoMemory;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CK_TRY(CkBigIntFromBytes(key.primes[i], primes_[i]));
    CK_TRY(CkBigIntFromBytes(key.exponents[i], exponents_[i]));
    if (i > 0) CK_TRY(CkBigIntFromBytes(key.coefficients[i - 1], coefficients_[i - 1]));
  }
  return CkArithStatus::kOk;
}

int CkRsaPrivateOperation::Apply(CkBytes block, CkBigInt& result, const CkProgress* progress) {
  CkBigInt c, blinded, power;
  CK_TRY(CkBigIntFromBytes(block, c));
  if (CkBigIntCompare(c, n_) >= 0) return CkArithStatus::kNotBelowModulus;
  if (!fixedPair_) CK_TRY(CkRsaBlindingPair(primes_[0], primes_[1], block, e_, n_, a_, b_));
  // The power of c * r^e is c^d * r, and B removes the r. With n = 33, e = 3, d = 7, c = 2 and r =
  // 5, A is 26 and B is 20. The blinded block is 19, its power 13, and 13 * 20 mod 33 = 29, which
  // is 2^7 mod 33.
  CK_TRY(CkModMul(c, a_, n_, blinded));
  CK_TRY(CkCrtCombine(blinded, static_cast<int>(primes_.size()), primes_.data(), exponents_.data(),
                      coefficients_.data(), power, progress));
  return CkModMul(power, b_, n_, result);
}
