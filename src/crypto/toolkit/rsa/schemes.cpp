#include "crypto/toolkit/rsa/schemes.h"

#include "crypto/toolkit/asn1/object_identifiers.h"
#include "crypto/toolkit/bignum/status.h"
#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/rsa/padded_cipher.h"
#include "crypto/toolkit/rsa/raw.h"

namespace {

// The one choice that is supported for a member of the OAEP parameters.
struct OaepChoice {
  CkBytes CkRsaOaepParams::*member;
  const char* name;
  CkBytes identifier;

  CkBytes Name() const { return {reinterpret_cast<const uint8_t*>(name), CkStrLen(name)}; }

  // The name, or octets that start with the identifier's.
  bool Accepts(CkBytes given) const {
    CkBytes start;
    return !given.data || given == Name() || (given.Take(identifier.length, start) && start == identifier);
  }
};

constexpr OaepChoice kOaepChoices[] = {
    {&CkRsaOaepParams::hash, "sha1", CkBytesOf(CkOid::kSha1)},
    {&CkRsaOaepParams::maskGeneration, "mgf1", CkBytesOf(CkOid::kMgf1)},
    {&CkRsaOaepParams::maskHash, "sha1", CkBytesOf(CkOid::kSha1)},
    {&CkRsaOaepParams::labelSource, "specifiedParameters", CkBytesOf(CkOid::kPSpecified)},
};

int SetOaepParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  CkRsaOaepParams params = value ? *static_cast<const CkRsaOaepParams*>(value) : CkRsaOaepParams{};
  for (const OaepChoice& choice : kOaepChoices) {
    if (!choice.Accepts(params.*choice.member)) return CkStatus::kBadParameter;
    params.*choice.member = choice.Name();
  }
  if (!params.label.data) params.label = {};
  const CkRsaOaepParams* kept = algorithm.resources.Keep(params.label) ? algorithm.resources.Clone(params) : nullptr;
  return kept ? algorithm.params.Put(&descriptor, kept) : CkStatus::kNoMemory;
}

template <const CkRsaScheme& kScheme>
CkOwned<CkMethodObject> MakePaddedRsa(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm) {
  // The v1.5 types have bound null.
  const auto* oaep = algorithm.params.Get<CkRsaOaepParams>(&descriptor);
  return CkNew<CkPaddedRsa>(algorithm, kScheme, oaep ? oaep->label : CkBytes{});
}

constexpr CkRsaScheme kOaepPublicScheme = {kCkRsaRawPublic, CkOaepEncode, nullptr};
constexpr CkRsaScheme kOaepPrivateScheme = {kCkRsaRawPrivate, nullptr, CkOaepDecode};
constexpr CkRsaScheme kPkcs1PrivateScheme = {kCkRsaRawPrivate, CkPkcs1PadType1, CkPkcs1UnpadType2};
constexpr CkRsaScheme kPkcs1PublicScheme = {kCkRsaRawPublic, CkPkcs1PadType2, CkPkcs1UnpadType1};

template <const CkRsaScheme& kScheme, auto kSetParams>
constexpr CkAlgorithmClass kClass = {kSetParams, MakePaddedRsa<kScheme>};

constexpr CkAlgorithmDescriptor kOaepPublic = {&kClass<kOaepPublicScheme, SetOaepParams>};
constexpr CkAlgorithmDescriptor kOaepPrivate = {&kClass<kOaepPrivateScheme, SetOaepParams>};
constexpr CkAlgorithmDescriptor kPkcs1Private = {&kClass<kPkcs1PrivateScheme, CkBindNoParams>};
constexpr CkAlgorithmDescriptor kPkcs1Public = {&kClass<kPkcs1PublicScheme, CkBindNoParams>};

int SetOaepIdentifier(const CkAlgorithmDescriptor&, CkAlgorithm& algorithm, const void* value) {
  if (!value) return CkStatus::kBadParameter;
  CkRsaOaepParams params;
  CK_TRY(CkDecodeRsaOaepIdentifier(*static_cast<const CkBytes*>(value), params));
  return SetOaepParams(kOaepPrivate, algorithm, &params);
}

CkOwned<CkMethodObject> MakeOaepPrivate(const CkAlgorithmDescriptor&, CkAlgorithm& algorithm) {
  return MakePaddedRsa<kOaepPrivateScheme>(kOaepPrivate, algorithm);
}

int GetOaepIdentifier(const CkAlgorithmDescriptor&, const void** value, CkAlgorithm& algorithm) {
  const auto* params = algorithm.params.Get<CkRsaOaepParams>(&kOaepPrivate);
  if (!params) return CkStatus::kWrongParams;
  CkBuffer encoding;
  CK_TRY(CkEncodeRsaOaepIdentifier(params->label, encoding));
  CkBytes identifier = CkBytesOf(encoding);
  *value = algorithm.resources.Keep(identifier) ? algorithm.resources.Clone(identifier) : nullptr;
  return *value ? CkStatus::kOk : CkStatus::kNoMemory;
}

constexpr CkAlgorithmClass kOaepBerClass = {SetOaepIdentifier, MakeOaepPrivate, GetOaepIdentifier};
constexpr CkAlgorithmDescriptor kOaepBer = {&kOaepBerClass};

}  // namespace

int CkParamRsaOaepPublic(const void** descriptor) { return CkDescribe(kOaepPublic, descriptor); }
int CkParamRsaOaepPrivate(const void** descriptor) { return CkDescribe(kOaepPrivate, descriptor); }
int CkParamRsaOaepBer(const void** descriptor) { return CkDescribe(kOaepBer, descriptor); }
int CkParamRsaPkcs1Private(const void** descriptor) { return CkDescribe(kPkcs1Private, descriptor); }
int CkParamRsaPkcs1Public(const void** descriptor) { return CkDescribe(kPkcs1Public, descriptor); }
