// Blinding keeps the time of a private operation from telling about the key: the block is multiplied by A = r^e before
// the exponentiation and the result by B = 1/r after it, for an r that no outsider can know.
#pragma once

#include "crypto/toolkit/asn1/rsa_keys.h"
#include "crypto/toolkit/bignum/bigint.h"

// Derives r from the secret primes and the block, which may be empty, so that no generator need be seeded. Answers a
// CkArithStatus.
[[nodiscard]] int CkRsaBlindingPair(const CkBigInt& p, const CkBigInt& q, CkBytes block, const CkBigInt& e,
                                    const CkBigInt& n, CkBigInt& a, CkBigInt& b);

// A private key with one pair for all blocks. A and B are as long as the modulus.
struct CkRsaBlindedKey {
  CkRsaMultiPrimePrivateKey key;
  CkBytes a;
  CkBytes b;
};

// The key format of a CkRsaBlindedKey. It can only be derived: setting it answers kBadKeyForm, as does a private key
// for which no pair can be made.
extern const CkKeyFormat CkKeyRsaBlinding;

// The octets of a number without leading zeros: for the modulus, the length of a block.
inline uint32_t CkOctetLength(const CkBigInt& number) { return (CkBigIntBitLength(number) + 7) / 8; }

[[nodiscard]] inline int CkBigIntFromBytes(CkBytes bytes, CkBigInt& r) {
  return CkBigIntFromBytes(bytes.data, bytes.length, r);
}
