/*
 * Makes the blinding pair A = r^e and B = 1/r modulo n, with r drawn from an MD5 generator that is
 * seeded by a digest of both primes and the block. The same key and block therefore give the same
 * pair again. The key format uses this with an empty block to derive one pair for the key, and
 * stores it among the key's resources.
 */
#include "crypto/toolkit/rsa/blinding.h"

#include <array>

#include "crypto/toolkit/bignum/exponentiation.h"
#include "crypto/toolkit/bignum/modular.h"
#include "crypto/toolkit/core/key.h"
#include "crypto/toolkit/random/md5_generator.h"

namespace {

using Md5Digest = std::array<uint8_t, CkMd5::kLength>;

// The digest of the prime, filled up with zeros to the buffer's length, and of the suffix, which may be the output.
int HashPrime(const CkBigInt& prime, CkBytes suffix, CkBuffer& buffer, Md5Digest& digest) {
  uint32_t length = 0;
  // The buffer serves both primes in turn. Without the wipe, a shorter second prime would leave
  // bytes of the first in the digest.
  CkWipe(buffer.data(), buffer.size());
  CK_TRY(CkBigIntToBytes(prime, buffer.size(), length, buffer.data()));
  CkWiped<CkMd5Context> context;
  CkMd5Init(context);
  CkMd5Update(context, CkBytesOf(buffer));
  // The suffix is taken in before Final writes the digest, which is why the two may share memory.
  CkMd5Update(context, suffix);
  CkMd5Final(context, digest.data());
  return CkArithStatus::kOk;
}

int KeepAsBlock(const CkBigInt& number, uint32_t length, CkResourceList& resources, CkBytes& bytes) {
  auto* block = resources.New<uint8_t>(length);
  if (!block) return CkArithStatus::kNoMemory;
  bytes.data = block;
  return CkBigIntToFixedBytes(number, length, length, bytes.length, block);
}

int MakeFixedPair(CkResourceList& resources, CkRsaBlindedKey& blinded) {
  CkBigInt p, q, e, n, a, b;
  CK_TRY(CkBigIntFromBytes(blinded.key.primes[0], p));
  CK_TRY(CkBigIntFromBytes(blinded.key.primes[1], q));
  CK_TRY(CkBigIntFromBytes(blinded.key.publicExponent, e));
  CK_TRY(CkBigIntFromBytes(blinded.key.modulus, n));
  CK_TRY(CkRsaBlindingPair(p, q, {}, e, n, a, b));
  CK_TRY(KeepAsBlock(a, CkOctetLength(n), resources, blinded.a));
  return KeepAsBlock(b, CkOctetLength(n), resources, blinded.b);
}

int GetBlindedKey(const void** value, CkKey& key, const CkKeyFormat&) {
  const CkRsaMultiPrimePrivateKey* privateKey = nullptr;
  CK_TRY(key.GetForm(kCkKeyRsaMultiPrimePrivate, &privateKey));
  CkRsaBlindedKey blinded = {*privateKey, {}, {}};
  // Lack of memory is reported as such; any other arithmetic failure means that the key's numbers
  // allow no pair.
  if (int status = MakeFixedPair(key.resources, blinded)) {
    return status == CkArithStatus::kNoMemory ? CkStatus::kNoMemory : CkStatus::kBadKeyForm;
  }
  *value = key.resources.Clone(blinded);
  return *value ? CkStatus::kOk : CkStatus::kNoMemory;
}

int SetBlindedKey(CkKey&, const void*) { return CkStatus::kBadKeyForm; }

}  // namespace

int CkRsaBlindingPair(const CkBigInt& p, const CkBigInt& q, CkBytes block, const CkBigInt& e, const CkBigInt& n,
                      CkBigInt& a, CkBigInt& b) {
  CkBuffer buffer;
  if (!buffer.Allocate(CkOctetLength(n))) return CkArithStatus::kNoMemory;
  // r is one octet shorter than the modulus; with none left it would be zero at every draw.
  if (buffer.size() < 2) return CkArithStatus::kNotInvertible;

  CkWiped<Md5Digest> seed;
  CK_TRY(HashPrime(q, block, buffer, seed));
  CK_TRY(HashPrime(p, CkBytesOf(seed), buffer, seed));
  CkWiped<CkRandomMd5Context> generator;
  CkRandomMd5Init(generator);
  CkRandomMd5Seed(generator, CkBytesOf(seed));

  CkBigInt r;
  int status = CkArithStatus::kNotInvertible;
  // An r that is zero or shares a factor with n has no inverse, and the generator then goes on to
  // a new one. Other failures end the loop.
  while (status == CkArithStatus::kNotInvertible) {
    CkRandomMd5Generate(generator, buffer.data(), buffer.size());
    // For a modulus of 128 octets this leaves r at most 127, so r is below n without a reduction.
    buffer[0] = 0;
    CK_TRY(CkBigIntFromBytes(CkBytesOf(buffer), r));
    CK_TRY(CkModExp(r, e, n, a, nullptr));
    status = CkModInverse(r, n, b);
  }
  return status;
}

constinit const CkKeyFormat CkKeyRsaBlinding = {SetBlindedKey, GetBlindedKey};
