// The formats of RSA keys, for CkKeySetData and CkKeyGetData. Every number is a big-endian magnitude; those that a key
// gives back have no leading zeros.
#pragma once

#include "crypto/toolkit/core/param_type.h"

struct CkRsaPublicKey {
  CkBytes modulus;
  CkBytes publicExponent;
};

struct CkRsaPrivateKey {
  CkBytes modulus;
  CkBytes publicExponent;
  CkBytes privateExponent;
  CkBytes prime1;
  CkBytes prime2;
  CkBytes exponent1;
  CkBytes exponent2;
  CkBytes coefficient;
};

// The form in which a key holds every private key.
struct CkRsaMultiPrimePrivateKey {
  CkBytes modulus;
  CkBytes publicExponent;
  CkBytes privateExponent;
  uint32_t primeCount = 0;                // at least 2
  const CkBytes* primes = nullptr;        // p, q and the further ones
  const CkBytes* exponents = nullptr;     // d mod (prime - 1)
  const CkBytes* coefficients = nullptr;  // one fewer: q^-1 mod p, then the t of RFC 8017 for each further prime
};

// The value is a CkRsaPublicKey. A private key gives it too.
int CkKeyRsaPublic(const void** descriptor);
// The value is a CkRsaPrivateKey. Asking it of a key with more primes answers kBadKeyForm.
int CkKeyRsaPrivate(const void** descriptor);
// The value is a CkRsaMultiPrimePrivateKey. Asking it of any other key answers kBadKeyForm.
int CkKeyRsaMultiPrimePrivate(const void** descriptor);

// The value is a CkBytes with a SubjectPublicKeyInfo or a PrivateKeyInfo: BER on the way in, DER on the way out. The
// key of another algorithm answers kWrongKeyData.
int CkKeyRsaPublicBer(const void** descriptor);
int CkKeyRsaPrivateBer(const void** descriptor);

extern const CkKeyFormat kCkKeyRsaPublic;
extern const CkKeyFormat kCkKeyRsaPrivate;
extern const CkKeyFormat kCkKeyRsaMultiPrimePrivate;
extern const CkKeyFormat kCkKeyRsaPublicBer;
extern const CkKeyFormat kCkKeyRsaPrivateBer;
