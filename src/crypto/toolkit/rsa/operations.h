// The two RSA operations on integers. Load answers a CkMethodStatus, and Apply a CkArithStatus.
#pragma once

#include "crypto/toolkit/core/progress.h"
#include "crypto/toolkit/rsa/blinding.h"

class CkRsaPublicOperation {
 public:
  [[nodiscard]] int Load(const CkRsaPublicKey& key);
  [[nodiscard]] int Apply(CkBytes block, CkBigInt& result, const CkProgress* progress);
  const CkBigInt& Modulus() const { return n_; }

 private:
  CkBigInt n_, e_;
};

class CkRsaPrivateOperation {
 public:
  // With a plain key, each block gets a blinding pair of its own.
  [[nodiscard]] int Load(const CkRsaMultiPrimePrivateKey& key);
  [[nodiscard]] int Load(const CkRsaBlindedKey& key);
  [[nodiscard]] int Apply(CkBytes block, CkBigInt& result, const CkProgress* progress);
  const CkBigInt& Modulus() const { return n_; }

 private:
  int LoadNumbers(const CkRsaMultiPrimePrivateKey& key);

  CkBigInt n_, e_, a_, b_;
  bool fixedPair_ = false;
  CkArray<CkBigInt> primes_, exponents_, coefficients_;
};
