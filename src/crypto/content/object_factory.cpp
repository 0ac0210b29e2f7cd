// Which object serves which algorithm id, and how it is set up.
#include <algorithm>

#include "crypto/content/deployment.h"
#include "crypto/content/encryption_objects.h"
#include "crypto/content/keyless_objects.h"
#include "crypto/content/secure_content_engine.h"
#include "crypto/toolkit/digest/md5.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/digest/sha256.h"
#include "crypto/toolkit/rsa/schemes.h"

namespace SCE {
namespace {

constexpr unsigned kSignedContentKeyLength = 24;

// One direction of an algorithm. Without a factory the direction does not exist.
struct Side {
  ISecureObject* (*factory)() = nullptr;
  bool keyed = false;  // the object gets the property set
  CkParamType rsaScheme = nullptr;
};

template <class Object, auto... kArguments>
ISecureObject* InstanceOf() {
  return Object::Instance(kArguments...);
}

template <CkParamType kType>
constexpr Side kHash{InstanceOf<CreateHash, kType>};
constexpr Side kCodec{InstanceOf<RFC1113Encode>};
constexpr Side kDerivation{InstanceOf<PBKDF2Crypto>};
constexpr Side kAesCipher{InstanceOf<AESEncryption>, true};
constexpr Side kNone;
constexpr Side Rsa(CkParamType scheme) { return {InstanceOf<RSAEncryption>, true, scheme}; }
constexpr Side RsaAes(CkParamType scheme) { return {InstanceOf<RSAAESEncryption>, true, scheme}; }

constexpr unsigned kDigestOnly = kHeader | kAsText | kLeadingBlock;
constexpr unsigned kSealed = kDigestOnly | kEncipherBody;

struct AlgorithmRow {
  AlgorithmId id;
  Side forward;
  Side inverse;
  unsigned flags = 0;
};

constexpr AlgorithmRow kAlgorithms[] = {
    {kRfc1113Encode, kCodec, kNone},
    {kRfc1113Decode, kNone, kCodec},
    {kSha1, kHash<CkParamSha1>, kNone},
    {kMd5, kHash<CkParamMd5>, kNone},
    {kSha1Text, kHash<CkParamSha1>, kNone, kAsText},
    {kMd5Text, kHash<CkParamMd5>, kNone, kAsText},
    {kSha256, kHash<CkParamSha256>, kNone},
    {kSha256Text, kHash<CkParamSha256>, kNone, kAsText},
    {kPbkdf2, kDerivation, kNone},
    {kAes, kAesCipher, kAesCipher, kEncipherBody},
    {kRsaOaep, Rsa(CkParamRsaOaepPublic), Rsa(CkParamRsaOaepPrivate), kEncipherBody},
    {kRsaPkcs1, Rsa(CkParamRsaPkcs1Public), kNone, kEncipherBody},
    {kRsaAesSigned, RsaAes(CkParamRsaPkcs1Private), RsaAes(CkParamRsaPkcs1Public),
     kKeyBlockWithoutIv | kAsText | kLeadingBlock | kEncipherBody},
    {kRsaSignedDigest, Rsa(CkParamRsaPkcs1Private), Rsa(CkParamRsaPkcs1Public), kDigestOnly},
    {kRsaOaepDigest, Rsa(CkParamRsaOaepPublic), Rsa(CkParamRsaOaepPrivate), kDigestOnly},
    {kRsaOaepSealed, Rsa(CkParamRsaOaepPublic), Rsa(CkParamRsaOaepPrivate), kSealed},
    {kRsaSignedSealed, Rsa(CkParamRsaPkcs1Private), Rsa(CkParamRsaPkcs1Public), kSealed},
    {kRsaSignedText, Rsa(CkParamRsaPkcs1Private), Rsa(CkParamRsaPkcs1Public), kAsText | kEncipherBody},
    {kAesDigest, kAesCipher, kAesCipher, kDigestOnly},
    {kAesSealed, kAesCipher, kAesCipher, kSealed},
    {kAesPassPhraseDigest, kAesCipher, kAesCipher, kKeyFromPassPhrase | kDigestOnly},
    {kAesPassPhraseSealed, kAesCipher, kAesCipher, kKeyFromPassPhrase | kSealed},
    {kRsaAesOaepSealed, RsaAes(CkParamRsaOaepPublic), RsaAes(CkParamRsaOaepPrivate), kSealed},
};

void SetBytes(ISecureObject& object, int id, ByteView bytes) { object.SetDataProperty(id, bytes.data(), bytes.size()); }

void SetShares(ISecureObject& object, PropertyId firstId, const ShareTriple& shares, unsigned rsaKeySize) {
  if (shares.Empty()) return;
  for (int i = 0; i < ShareTriple::kCount; ++i) SetBytes(object, firstId + i, shares.Share(i));
  object.SetNumberProperty(kRsaKeySize, rsaKeySize, 0);
}

}  // namespace

void ReleaseObject::operator()(ISecureObject* object) const { object->Release(); }

SecureObjectPtr SecureContentEngine::CreateDecryptObject(SecureProperty& property, const void* data, unsigned length) {
  unsigned version = 0;
  unsigned algorithm = 0;
  if (GetContentAlgorithm(property, data, length, &version, &algorithm) != kSuccess) return nullptr;
  return CreateObject(property, Direction::Inverse);
}

SecureObjectPtr SecureContentEngine::CreateObjectForProperty(SecureProperty& property) {
  return CreateObject(property, Direction::Forward);
}

SecureObjectPtr SecureContentEngine::CreateObject(SecureProperty& property, Direction direction) {
  const auto* row = std::ranges::find(kAlgorithms, property.algorithm_, &AlgorithmRow::id);
  if (row == std::end(kAlgorithms)) return nullptr;
  const Side& side = direction == Direction::Forward ? row->forward : row->inverse;
  if (!side.factory) return nullptr;

  if (row->id == kRsaAesSigned) {
    property.keyLength_ = kSignedContentKeyLength;
    property.iv_.Assign(Deployment::kFixedIv);
  }
  SecureObjectPtr object(side.factory());
  if (side.rsaScheme) object->SetObjectProperty(kRsaScheme, side.rsaScheme);
  if (row->flags) object->SetNumberProperty(kFlagWord, row->flags, 0);
  if (side.keyed) ApplyProperties(*object, property);
  return object;
}

void SecureContentEngine::ApplyProperties(ISecureObject& object, SecureProperty& property) {
  object.SetNumberProperty(kAlgorithmAndVersion, property.algorithm_, property.version_);
  if (property.keyLength_ != 0 && property.keyLength_ != SymmetricCipher::kDefaultKeyLength) {
    object.SetNumberProperty(kKeyLength, property.keyLength_, 0);
  }
  if (!property.iv_.Empty()) SetBytes(object, kIv, property.iv_.Front(SymmetricCipher::kIvSize));
  if (!property.key_.Empty()) SetBytes(object, kKey, property.key_.Front(property.keyLength_));
  SetShares(object, kPrivateShare1, property.privateShares_, property.rsaKeySize);
  SetShares(object, kPublicShare1, property.publicShares_, property.rsaKeySize);
  if (!property.extraData_.Empty()) {
    SetBytes(object, kExtraData, property.extraData_.View());
    object.SetNumberProperty(kRsaKeySize, property.rsaKeySize, 0);
  }
  property.Wipe();
}

}  // namespace SCE
