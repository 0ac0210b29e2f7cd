/*
 * Reads and writes the OAEP identifier in two layers: the AlgorithmIdentifier outside, and its
 * parameters as a second encoding inside. The parameters are either the two octets of an empty
 * SEQUENCE, meaning the defaults, or a SEQUENCE with all three components, which goes through the
 * template.
 */
#include "crypto/toolkit/asn1/oaep_params.h"

#include "crypto/toolkit/asn1/key_info.h"
#include "crypto/toolkit/asn1/object_identifiers.h"
#include "crypto/toolkit/asn1/structure.h"

namespace {

using namespace CkAsn1;

constexpr uint8_t kAllDefaults[] = {kSequence, 0};

// clang-format off
constexpr CkAsn1Entry kOaepParams[] = {
    {kSequence},
      {Context(0)}, {kSequence},
        {kObjectIdentifier | kOptional, 1, &kCkAsn1Octets},
        {kNull | kOptional, 2, &kCkAsn1Octets},
      {kEnd},
      {Context(1)}, {kSequence},
        {kObjectIdentifier | kOptional, 3, &kCkAsn1Octets},
        {kSequence},
          {kObjectIdentifier | kOptional, 4, &kCkAsn1Octets},
          {kNull | kOptional, 2, &kCkAsn1Octets},
        {kEnd},
      {kEnd},
      {Context(2)}, {kSequence},
        {kObjectIdentifier, 5, &kCkAsn1Octets},
        {kOctetString | kOptional, 6, &kCkAsn1Octets},
      {kEnd},
    {kEnd},
};
// clang-format on

int EncodeWithLabel(CkBytes label, CkBuffer& parameters) {
  const CkBytes sha1 = CkBytesOf(CkOid::kSha1);
  const CkBytes mgf1 = CkBytesOf(CkOid::kMgf1);
  const CkBytes specified = CkBytesOf(CkOid::kPSpecified);
  const CkBytes nullContent = sha1.First(0);  // null data would leave the element out
  // The template uses field 2 in two places, so nullContent supplies both NULL elements. SHA-1 is
  // passed twice, for the hash and for the hash inside MGF1.
  return CkEncodeStructure(kOaepParams, parameters, &sha1, &nullContent, &mgf1, &sha1, &specified, &label);
}

}  // namespace

int CkDecodeRsaOaepIdentifier(CkBytes encoding, CkRsaOaepParams& params) {
  params = {};
  CkAlgorithmIdentifier algorithm;
  if (int status = CkDecodeAlgorithmIdentifier(encoding, algorithm)) return status;
  if (algorithm.oid != CkBytesOf(CkOid::kRsaesOaep)) return CkStatus::kWrongParams;
  // This case must come before the template, whose three wrappers are not optional. The members
  // stay cleared, which stands for the defaults.
  if (algorithm.parameters == CkBytesOf(kAllDefaults)) return CkStatus::kOk;
  // The null slot for field 2 lets both NULL elements be read without being stored.
  return CkDecodeStructure(kOaepParams, algorithm.parameters, &params.hash, nullptr, &params.maskGeneration,
                           &params.maskHash, &params.labelSource, &params.label);
}

int CkEncodeRsaOaepIdentifier(CkBytes label, CkBuffer& encoding) {
  // Declared at this level because the identifier encoded below refers to its octets.
  CkBuffer parameters;
  // An empty label is the default one, so the short form says the same.
  if (!label.empty()) {
    if (int status = EncodeWithLabel(label, parameters)) return status;
  }
  return CkEncodeAlgorithmIdentifier(
      {CkBytesOf(CkOid::kRsaesOaep), label.empty() ? CkBytesOf(kAllDefaults) : CkBytesOf(parameters)}, encoding);
}
