/*
 * Turns content into its protected form and back, in steps that the flag word switches on.
 * Property setters first load the ciphers and the digest type; Encrypt and Decrypt then run
 * Protect or Unprotect through RunOnCopy. Protected content is laid out as header, leading block
 * and body, the leading block being the sealed digest. With kAsText the parts are encoded
 * separately, so the length of a front part can be computed and the part cut off before anything
 * is decoded. Subclasses supply the steps for body and digest.
 */
#include "crypto/content/encrypt_base.h"

#include <algorithm>

#include "crypto/content/secure_version_signature.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/wrappers/digest.h"
#include "crypto/wrappers/rfc1113.h"

namespace SCE {

EncryptBase::EncryptBase() : digestType_(CkParamSha1) {}

void EncryptBase::SetObjectProperty(int id, CkParamType value) {
  if (id == kDigestType) digestType_ = value;
  if (id == kCipherType) symmetric_.SetType(value);
  if (id == kRsaScheme) rsa_.SetScheme(value);
}

void EncryptBase::SetDataProperty(int id, const void* data, int length) {
  // A negative length counts as an empty value.
  const ByteView bytes = ViewOf(data, std::max(length, 0));
  switch (id) {
    case kIv:
      return symmetric_.SetIv(bytes);
    case kKey:
      return Has(kKeyFromPassPhrase) ? symmetric_.SetKeyFromPassPhrase(bytes) : symmetric_.SetKeyFromText(bytes);
    case kPublicShare1:
    case kPublicShare2:
    case kPublicShare3:
      // The share's index is its distance from the first id, 0 to 2, so the three ids must stay
      // consecutive.
      return rsa_.SetPublicShare(id - kPublicShare1, bytes);
    case kPrivateShare1:
    case kPrivateShare2:
    case kPrivateShare3:
      return rsa_.SetPrivateShare(id - kPrivateShare1, bytes);
    case kExtraData:
      // An empty value is ignored, so extra data set earlier stays in force.
      if (!bytes.empty()) rsa_.SetExtraData(bytes);
  }
}

void EncryptBase::SetNumberProperty(int id, unsigned value, unsigned second) {
  if (id == kAlgorithmAndVersion) {
    algorithm_ = value;
    version_ = second;
  }
  if (id == kFlagWord) flags_ |= value;
  if (id == kKeyLength) symmetric_.SetKeyLength(value);
  if (id == kRsaKeySize) rsa_.SetKeySize(value);
}

Result EncryptBase::Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) {
  rsa_.SetKeyFile(keyFile);
  return RunOnCopy(data, length, out, outLength, [this](Buffer& content) { return Protect(content); });
}

Result EncryptBase::Decrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) {
  rsa_.SetKeyFile(keyFile);
  return RunOnCopy(data, length, out, outLength, [this](Buffer& content) { return Unprotect(content); });
}

Result EncryptBase::Protect(Buffer& content) {
  Buffer leadingBlock;
  // The digest is taken while the content is still plain, but a failure of the body is told first.
  const Result digested = Has(kLeadingBlock) ? ComputeDigest(content, leadingBlock) : kSuccess;
  // Must run before SealDigest: RSAAESEncryption draws a missing key and IV here, and the sealed
  // digest then carries them.
  Result result = Has(kEncipherBody) ? EncipherBody(content) : kSuccess;
  if (result == kSuccess) result = digested;
  if (result == kSuccess && Has(kLeadingBlock)) result = SealDigest(leadingBlock);
  // The body is encoded before anything is put in front of it, since Prepend encodes the part that
  // it adds.
  if (result == kSuccess) result = ToStoredForm(content);
  if (result == kSuccess && Has(kLeadingBlock)) result = Prepend(std::move(leadingBlock), content);
  // Added last, so that it ends up in front of the leading block, where Unprotect looks first.
  if (result == kSuccess && Has(kHeader)) result = PrependHeader(content);
  return result;
}

Result EncryptBase::Unprotect(Buffer& content) {
  Buffer carriedDigest;
  Result result = Has(kHeader) ? RemoveHeader(content) : kSuccess;
  // Opening the leading block can also deliver the key and IV, so it has to precede DecipherBody.
  if (result == kSuccess && Has(kLeadingBlock)) result = RemoveLeadingBlock(content, carriedDigest);
  if (result == kSuccess) result = FromStoredForm(content, kDecodeFailed);
  if (result == kSuccess && Has(kEncipherBody)) result = DecipherBody(content);
  // The digest covers the plain body, so it can be checked only once the body is decoded and
  // deciphered.
  if (result == kSuccess && Has(kLeadingBlock)) result = VerifyDigest(content, carriedDigest);
  return result;
}

Result EncryptBase::ComputeDigest(const Buffer& plain, Buffer& digest) const {
  return Store(Crypto::Digest(digestType_).Compute(plain), digest, kDigestFailed);
}

Result EncryptBase::VerifyDigest(const Buffer& plain, const Buffer& carried) const {
  Buffer digest;
  if (const Result result = ComputeDigest(plain, digest); result != kSuccess) return result;
  return digest.Equals(carried) ? kSuccess : kDigestMismatch;
}

Result EncryptBase::Prepend(Buffer part, Buffer& content) const {
  if (const Result result = ToStoredForm(part); result != kSuccess) return result;
  // An invalid part is not joined but reported as kJoinFailed.
  return Store(part.Valid() ? part.Join(content) : std::nullopt, content, kJoinFailed);
}

Result EncryptBase::PrependHeader(Buffer& content) const {
  SecureVersionSignature signature;
  signature.SetVersion(version_);
  signature.SetAlgorithm(algorithm_);
  return Prepend(Buffer(signature.ToBytes()), content);
}

Result EncryptBase::SplitOff(uint64_t count, Buffer& content, Buffer& front) {
  // Content of exactly `count` bytes is refused too: with a count of 20, 20 bytes are too short
  // and 21 leave a body of one.
  if (content.Length() <= count) return kContentTooShort;
  // The buffer is handed over whole, so content stays empty if storing either part fails.
  Buffer::Parts parts = std::exchange(content, Buffer()).Split(count);
  const Result result = Store(std::move(parts.first), front, kSplitFailed);
  return result == kSuccess ? Store(std::move(parts.rest), content, kSplitFailed) : result;
}

Result EncryptBase::RemoveHeader(Buffer& content) const {
  Buffer header;
  Result result = SplitOff(StoredLength(SecureVersionSignature::kSize), content, header);
  if (result == kSuccess) result = FromStoredForm(header, kWrongHeader);
  if (result != kSuccess) return result;

  SecureVersionSignature::Bytes bytes;
  // Decoding may yield another length than the header's, and the copy below must fill the fixed
  // array exactly.
  if (header.Length() != bytes.size()) return kWrongHeader;
  std::ranges::copy(header.View(), bytes.begin());
  SecureVersionSignature signature;
  signature.SetFromBytes(bytes);
  // Both values must equal those set through kAlgorithmAndVersion; a difference in either rejects
  // the content.
  return signature.GetVersion() == version_ && signature.GetAlgorithm() == algorithm_ ? kSuccess : kWrongHeader;
}

Result EncryptBase::RemoveLeadingBlock(Buffer& content, Buffer& digest) {
  // The size is that of the sealed block, not of the digest: under AES a 20-byte SHA-1 digest is
  // padded to two 16-byte blocks, 32 bytes.
  Result result = SplitOff(StoredLength(LeadingBlockSize()), content, digest);
  if (result == kSuccess) result = FromStoredForm(digest, kDecodeFailed);
  return result == kSuccess ? OpenDigest(digest) : result;
}

Result EncryptBase::ToStoredForm(Buffer& part) const {
  return Has(kAsText) ? Store(Crypto::Encode(part), part, kEncodeFailed) : kSuccess;
}

// The caller names the failure, so a header that does not decode is told as kWrongHeader and other
// parts as kDecodeFailed.
Result EncryptBase::FromStoredForm(Buffer& part, Result failure) const {
  return Has(kAsText) ? Store(Crypto::Decode(part), part, failure) : kSuccess;
}

uint64_t EncryptBase::StoredLength(unsigned byteCount) const {
  return Has(kAsText) ? Crypto::EncodedLength(byteCount) : byteCount;
}

}  // namespace SCE
