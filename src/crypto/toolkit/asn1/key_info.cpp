/*
 * Translates between key envelopes and plain structs, with one template and a decoder and encoder
 * pair for each envelope. The number in a template entry is the position of its argument after the
 * input or output, so numbers and argument order must change together in both functions. The
 * decoders clear their result first, so that an absent optional field cannot show a value from an
 * earlier use. Public keys travel as bit strings and become octets again in TakeWholeOctets.
 */
#include "crypto/toolkit/asn1/key_info.h"

#include "crypto/toolkit/asn1/structure.h"

namespace {

using namespace CkAsn1;

constexpr uint16_t kPrivateKeyInfoVersion = 0;
constexpr uint16_t kEcPrivateKeyVersion = 1;

// clang-format off
constexpr CkAsn1Entry kAlgorithmIdentifier[] = {
    {kSequence},
      {kObjectIdentifier, 1, &kCkAsn1Octets},
      {kAny | kOptional, 2},
    {kEnd},
};

constexpr CkAsn1Entry kSubjectPublicKeyInfo[] = {
    {kSequence},
      {kSequence},
        {kObjectIdentifier, 1, &kCkAsn1Octets},
        {kAny | kOptional, 2},
      {kEnd},
      {kBitString, 3, &kCkAsn1BitString},
    {kEnd},
};

// The version takes field 1, so the algorithm starts at field 2 here and not at 1 as above. The
// attributes group names field 0, whose slot is null: decoding passes over it and encoding leaves
// it out.
constexpr CkAsn1Entry kPrivateKeyInfo[] = {
    {kSequence},
      {kInteger, 1, &kCkAsn1Uint16},
      {kSequence},
        {kObjectIdentifier, 2, &kCkAsn1Octets},
        {kAny | kOptional, 3},
      {kEnd},
      {kOctetString, 4, &kCkAsn1Octets},
      {Context(0) | kGroup | kOptional},
      {kEnd},
    {kEnd},
};

// Context(1) without kGroup is an EXPLICIT wrapper of the one entry after it, so it has no kEnd of
// its own.
constexpr CkAsn1Entry kEcPrivateKey[] = {
    {kSequence},
      {kInteger, 1, &kCkAsn1Uint16},
      {kOctetString, 2, &kCkAsn1Octets},
      {Context(1) | kOptional},
        {kBitString, 3, &kCkAsn1BitString},
    {kEnd},
};
// clang-format on

int TakeWholeOctets(const CkAsn1Bits& bits, CkBytes& octets) {
  if (bits.unusedBits != 0) return CkStatus::kBadData;
  octets = bits.octets;
  return CkStatus::kOk;
}

}  // namespace

int CkDecodeAlgorithmIdentifier(CkBytes encoding, CkAlgorithmIdentifier& algorithm) {
  algorithm = {};
  return CkDecodeStructure(kAlgorithmIdentifier, encoding, &algorithm.oid, &algorithm.parameters);
}

int CkEncodeAlgorithmIdentifier(const CkAlgorithmIdentifier& algorithm, CkBuffer& encoding) {
  return CkEncodeStructure(kAlgorithmIdentifier, encoding, &algorithm.oid, &algorithm.parameters);
}

int CkDecodeSubjectPublicKeyInfo(CkBytes encoding, CkKeyInfo& info) {
  info = {};
  CkAsn1Bits key;
  const int status =
      CkDecodeStructure(kSubjectPublicKeyInfo, encoding, &info.algorithm.oid, &info.algorithm.parameters, &key);
  return status ? status : TakeWholeOctets(key, info.key);
}

int CkEncodeSubjectPublicKeyInfo(const CkKeyInfo& info, CkBuffer& encoding) {
  // Just the octets are set, since EncodeBits works from them and unusedBits and does not read
  // bitLength.
  const CkAsn1Bits key{info.key};
  return CkEncodeStructure(kSubjectPublicKeyInfo, encoding, &info.algorithm.oid, &info.algorithm.parameters, &key);
}

int CkDecodePrivateKeyInfo(CkBytes encoding, CkKeyInfo& info) {
  info = {};
  uint16_t version = 0;
  return CkDecodeStructure(kPrivateKeyInfo, encoding, &version, &info.algorithm.oid, &info.algorithm.parameters,
                           &info.key);
}

int CkEncodePrivateKeyInfo(const CkKeyInfo& info, CkBuffer& encoding) {
  return CkEncodeStructure(kPrivateKeyInfo, encoding, &kPrivateKeyInfoVersion, &info.algorithm.oid,
                           &info.algorithm.parameters, &info.key);
}

int CkDecodeEcPrivateKey(CkBytes encoding, CkEcPrivateKey& key) {
  key = {};
  uint16_t version = 0;
  CkAsn1Bits publicKey;
  const int status = CkDecodeStructure(kEcPrivateKey, encoding, &version, &key.privateKey, &publicKey);
  // A decoding error goes first; the bits are looked at only after success. Without a public key,
  // publicKey still has its initial value here, which becomes the null data of the result.
  return status ? status : TakeWholeOctets(publicKey, key.publicKey);
}

int CkEncodeEcPrivateKey(const CkEcPrivateKey& key, CkBuffer& encoding) {
  const CkAsn1Bits publicKey{key.publicKey};
  // The test is on the pointer, not the length: a null slot leaves out the whole optional wrapper,
  // while an empty key with non-null data is still written, as a BIT STRING without bits.
  return CkEncodeStructure(kEcPrivateKey, encoding, &kEcPrivateKeyVersion, &key.privateKey,
                           key.publicKey.data ? &publicKey : nullptr);
}
