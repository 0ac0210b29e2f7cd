// The two encoded formats of RSA keys: the structures of RFC 8017 inside their envelopes.
#include <array>

#include "crypto/toolkit/asn1/encoder.h"
#include "crypto/toolkit/asn1/key_info.h"
#include "crypto/toolkit/asn1/object_identifiers.h"
#include "crypto/toolkit/asn1/rsa_keys.h"
#include "crypto/toolkit/asn1/structure.h"
#include "crypto/toolkit/core/key.h"

namespace {

using namespace CkAsn1;
using namespace CkStatus;

constexpr uint16_t kTwoPrimeVersion = 0;
constexpr uint16_t kMultiPrimeVersion = 1;
// Parameters are a complete encoding, so NULL appears with its header: the identifier and a length
// of zero.
constexpr uint8_t kNullParameters[] = {kNull, 0};
constexpr CkAlgorithmIdentifier kRsaAlgorithm = {CkBytesOf(CkOid::kRsaEncryption), CkBytesOf(kNullParameters)};

constexpr CkAsn1Entry Number(uint32_t field) { return {kInteger, field, &kCkAsn1Unsigned}; }

// clang-format off
constexpr CkAsn1Entry kRsaPublicKey[] = {{kSequence}, Number(1), Number(2), {kEnd}};

// Field 1 is the version, 2 to 9 are the eight numbers in the order of CkRsaPrivateKey. Field 10
// has a codec, so its SEQUENCE is not a group and needs no kEnd; the codec stores the content
// without the outer header.
constexpr CkAsn1Entry kRsaPrivateKey[] = {
    {kSequence},
      {kInteger, 1, &kCkAsn1Uint16},
      Number(2), Number(3), Number(4), Number(5), Number(6), Number(7), Number(8), Number(9),
      {kSequence | kOptional, 10, &kCkAsn1Octets},  // the OtherPrimeInfo elements in a row
    {kEnd},
};

constexpr CkAsn1Entry kOtherPrimeInfo[] = {{kSequence}, Number(1), Number(2), Number(3), {kEnd}};
// clang-format on

int GiveEncoding(const void** value, CkKey& key, const CkBuffer& encoding) {
  // The clone copies just the pointer and length, and Keep then replaces them with a copy of the
  // octets in the key's memory. Both are needed, because the encoding is a local buffer of the
  // caller.
  CkBytes* bytes = key.resources.Clone(CkBytesOf(encoding));
  if (!bytes || !key.resources.Keep(*bytes)) return kNoMemory;
  *value = bytes;
  return kOk;
}

int SetPublicBer(CkKey& key, const void* value) {
  CkKeyInfo info;
  if (int status = CkDecodeSubjectPublicKeyInfo(*static_cast<const CkBytes*>(value), info)) return status;
  // The public side takes a second object identifier for RSA, which SetPrivateBer does not;
  // GetPublicBer writes the first one.
  if (info.algorithm.oid != kRsaAlgorithm.oid && info.algorithm.oid != CkBytesOf(CkOid::kEaRsa)) return kWrongKeyData;
  CkRsaPublicKey record;
  if (int status = CkDecodeStructure(kRsaPublicKey, info.key, &record.modulus, &record.publicExponent)) return status;
  // The numbers still point into the caller's input. SetPublic copies them into the key before it
  // returns.
  return kCkKeyRsaPublic.setData(key, &record);
}

int GetPublicBer(const void** value, CkKey& key, const CkKeyFormat&) {
  const CkRsaPublicKey* record = nullptr;
  CkBuffer inner;
  CkBuffer outer;
  // Asking for the plain public form makes this work for private keys too, since GetPublic derives
  // it from them.
  if (int status = key.GetForm(kCkKeyRsaPublic, &record)) return status;
  if (int status = CkEncodeStructure(kRsaPublicKey, inner, &record->modulus, &record->publicExponent)) return status;
  if (int status = CkEncodeSubjectPublicKeyInfo({kRsaAlgorithm, CkBytesOf(inner)}, outer)) return status;
  return GiveEncoding(value, key, outer);
}

// Goes through the run of OtherPrimeInfo elements twice, first to count them for the arrays, then
// to decode them. An empty run gives an ordinary key of two primes.
int SetWithOtherPrimes(CkKey& key, const CkRsaPrivateKey& first, CkBytes others) {
  uint32_t count = 0;
  // Callers know a failure of the count by its method status.
  if (int status = CkAsn1ListElements(others, nullptr, count)) return CkAsn1ToMethodStatus(status);
  // The first two primes are not in the run. One further prime gives a count of 3, with 3 primes,
  // 3 exponents and 2 coefficients.
  count += 2;
  CkArray<CkBytes> primes;
  CkArray<CkBytes> exponents;
  CkArray<CkBytes> coefficients;
  if (!primes.Allocate(count) || !exponents.Allocate(count) || !coefficients.Allocate(count - 1)) return kNoMemory;

  std::ranges::copy(std::array{first.prime1, first.prime2}, primes.begin());
  std::ranges::copy(std::array{first.exponent1, first.exponent2}, exponents.begin());
  coefficients[0] = first.coefficient;
  for (uint32_t i = 2; i < count; ++i) {
    // A coefficient sits one place before its prime, because the first two primes share
    // coefficients[0]. For i = 2 the third prime goes to primes[2] and its coefficient to
    // coefficients[1].
    void* const fields[] = {nullptr, &primes[i], &exponents[i], &coefficients[i - 1]};
    CkAsn1Element info;
    // Takes the element off the front of the run, so the next turn sees the following one.
    if (int status = CkAsn1TakeElement(others, info)) return CkAsn1ToToolkitStatus(status);
    if (int status = CkAsn1Decode(kOtherPrimeInfo, info.encoding, nullptr, fields)) {
      return CkAsn1ToToolkitStatus(status);
    }
  }
  // The record refers to the local arrays, which is enough because SetMultiPrime copies the arrays
  // and the numbers in them.
  const CkRsaMultiPrimePrivateKey record = {first.modulus, first.publicExponent, first.privateExponent, count,
                                            primes.data(), exponents.data(),     coefficients.data()};
  return kCkKeyRsaMultiPrimePrivate.setData(key, &record);
}

int SetPrivateBer(CkKey& key, const void* value) {
  CkKeyInfo info;
  if (int status = CkDecodePrivateKeyInfo(*static_cast<const CkBytes*>(value), info)) return status;
  if (info.algorithm.oid != kRsaAlgorithm.oid) return kWrongKeyData;

  uint16_t version = 0;
  CkRsaPrivateKey first;
  CkBytes others;
  // The envelope's key octets hold a second complete structure, decoded here with its own version.
  if (int status = CkDecodeStructure(kRsaPrivateKey, info.key, &version, &first.modulus, &first.publicExponent,
                                     &first.privateExponent, &first.prime1, &first.prime2, &first.exponent1,
                                     &first.exponent2, &first.coefficient, &others)) {
    return status;
  }
  // The version is held to at most 1 and has no other effect. The number of primes comes from the
  // run, which stays empty when field 10 is absent.
  return version > kMultiPrimeVersion ? kBadData : SetWithOtherPrimes(key, first, others);
}

// Encodes the primes from the third on, one after the other without an outer header, which field
// 10 of the template adds. With two primes the loop does not run and the run stays empty.
int EncodeOtherPrimes(const CkRsaMultiPrimePrivateKey& record, CkBuffer& run) {
  CkAsn1Encoder encoder;
  for (uint32_t i = 2; i < record.primeCount; ++i) {
    CkBuffer info;
    if (int status = CkEncodeStructure(kOtherPrimeInfo, info, &record.primes[i], &record.exponents[i],
                                       &record.coefficients[i - 1])) {
      return status;
    }
    if (int status = encoder.PushRaw(CkBytesOf(info))) return CkAsn1ToToolkitStatus(status);
  }
  return CkAsn1ToToolkitStatus(encoder.Write(run));
}

int EncodeRsaPrivateKey(const CkRsaMultiPrimePrivateKey& record, CkBuffer& encoding) {
  CkBuffer run;
  if (int status = EncodeOtherPrimes(record, run)) return status;
  const CkBytes others = CkBytesOf(run);
  // An empty run means two primes and selects version 0. Field 10 then gets a null slot, so that
  // no empty SEQUENCE is written; with three primes the version is 1 and the run follows the
  // coefficient.
  return CkEncodeStructure(kRsaPrivateKey, encoding, others.empty() ? &kTwoPrimeVersion : &kMultiPrimeVersion,
                           &record.modulus, &record.publicExponent, &record.privateExponent, &record.primes[0],
                           &record.primes[1], &record.exponents[0], &record.exponents[1], &record.coefficients[0],
                           others.empty() ? nullptr : &others);
}

int GetPrivateBer(const void** value, CkKey& key, const CkKeyFormat&) {
  const CkRsaMultiPrimePrivateKey* record = nullptr;
  CkBuffer inner;
  CkBuffer outer;
  // Private keys are held in the multi-prime form however they were set, so this one form serves
  // them all.
  if (int status = key.GetForm(kCkKeyRsaMultiPrimePrivate, &record)) return status;
  if (int status = EncodeRsaPrivateKey(*record, inner)) return status;
  if (int status = CkEncodePrivateKeyInfo({kRsaAlgorithm, CkBytesOf(inner)}, outer)) return status;
  return GiveEncoding(value, key, outer);
}

}  // namespace

constinit const CkKeyFormat kCkKeyRsaPublicBer = {SetPublicBer, GetPublicBer};
constinit const CkKeyFormat kCkKeyRsaPrivateBer = {SetPrivateBer, GetPrivateBer};

int CkKeyRsaPublicBer(const void** descriptor) { return CkDescribe(kCkKeyRsaPublicBer, descriptor); }
int CkKeyRsaPrivateBer(const void** descriptor) { return CkDescribe(kCkKeyRsaPrivateBer, descriptor); }
