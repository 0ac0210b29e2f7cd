/*
 * Implements the operations that need no key: text encoding and decoding, a digest, and a password
 * derivation. Each hands RunOnCopy a step that replaces the content buffer with its result. Digest
 * flags, salt and iteration count come from the property setters, which therefore have to be
 * called before Encrypt.
 */
#include "crypto/content/keyless_objects.h"

#include "crypto/wrappers/digest.h"
#include "crypto/wrappers/rfc1113.h"
#include "crypto/wrappers/system.h"

namespace SCE {

Result RFC1113Encode::Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char*) {
  return RunOnCopy(data, length, out, outLength,
                   [](Buffer& content) { return Store(Crypto::Encode(content), content, kEncodeFailed); });
}

Result RFC1113Encode::Decrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char*) {
  return RunOnCopy(data, length, out, outLength,
                   [](Buffer& content) { return Store(Crypto::Decode(content), content, kEncodeFailed); });
}

Result CreateHash::Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char*) {
  return RunOnCopy(data, length, out, outLength, [this](Buffer& content) {
    const Result result = Store(Crypto::Digest(digestType_).Compute(content), content, kDigestFailed);
    if (result != kSuccess || !(flags_ & kAsText)) return result;
    return Store(Crypto::Encode(content), content, kEncodeFailed);
  });
}

void CreateHash::SetNumberProperty(int id, unsigned value, unsigned) {
  // Replaces the earlier flags, whereas EncryptBase adds new bits to them.
  if (id == kFlagWord) flags_ = value;
}

Result PBKDF2Crypto::Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char*) {
  // Only a null pointer counts as no password; an empty one goes on to the derivation.
  if (!data) return kNoPassword;
  return RunOnCopy(data, length, out, outLength, [this](Buffer& content) { return Derive(content); });
}

Result PBKDF2Crypto::Derive(Buffer& content) const {
  // The password is moved out first, because `content` also receives the derived bytes.
  const Buffer password = std::exchange(content, Buffer());
  switch (Crypto::DerivePbkdf2(password.View(), salt_.View(), iterations_, content)) {
    case Crypto::Pbkdf2Outcome::Derived:
      return kSuccess;
    case Crypto::Pbkdf2Outcome::NoDigestLength:
      return kNoDigestLength;
    case Crypto::Pbkdf2Outcome::NoMemory:
      return kDigestFailed;
    default:
      return kDerivationFailed;
  }
}

void PBKDF2Crypto::SetDataProperty(int id, const void* data, int length) {
  // A null or empty salt is ignored and keeps the one set before.
  if (id == kSalt && data && length > 0) salt_.Assign(ViewOf(data, length));
}

void PBKDF2Crypto::SetNumberProperty(int id, unsigned value, unsigned) {
  if (id == kIterations) iterations_ = value;
}

}  // namespace SCE
