#include "crypto/content/symmetric_cipher.h"

#include "crypto/content/deployment.h"
#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/core/key_bytes.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/wrappers/cipher.h"
#include "crypto/wrappers/digest.h"
#include "crypto/wrappers/randgen.h"

namespace SCE {
namespace {

Result DrawIfEmpty(SecretBytes& secret, unsigned length) {
  if (!secret.Empty()) return kSuccess;
  const std::optional<Buffer> random = Crypto::randgen().Generate(length);
  if (!random) return kNoKey;
  secret.Assign(random->View());
  return kSuccess;
}

std::optional<Buffer> KeyOfPassPhrase(ByteView phrase) {
  Crypto::Digest digest(CkParamSha1);
  if (!(phrase.empty() || digest.Update(phrase)) || !digest.Update(Deployment::kPassPhraseSalt)) return std::nullopt;
  const std::optional<Buffer> hash = digest.Final();
  return hash ? hash->Join(Buffer(Deployment::kPassPhraseKeyTail)) : std::nullopt;
}

}  // namespace

SymmetricCipher::SymmetricCipher() : type_(CkParamAesCbcPad) {}

void SymmetricCipher::SetIv(ByteView iv) { iv_.AssignFitted(iv, kIvSize, Deployment::kIvFiller); }

void SymmetricCipher::SetKeyFromText(ByteView text) {
  keyLength_ = text.size() <= 16 ? 16 : text.size() <= 24 ? 24 : 32;
  key_.AssignFitted(text, keyLength_, Deployment::kKeyFiller);
}

void SymmetricCipher::SetKeyFromPassPhrase(ByteView phrase) {
  key_.Wipe();
  if (const std::optional<Buffer> key = KeyOfPassPhrase(phrase)) {
    keyLength_ = key->Length();
    key_.Assign(key->View());
  }
}

Result SymmetricCipher::DrawMissingSecrets() {
  const Result result = DrawIfEmpty(iv_, kIvSize);
  return result == kSuccess ? DrawIfEmpty(key_, keyLength_) : result;
}

template <class Wrapper>
Result SymmetricCipher::Run(Buffer& content, Result failure) const {
  if (key_.Empty() || iv_.Empty()) return kNoKey;
  const Crypto::Key key(CkKeyBytes, Buffer(key_.View()));
  return Store(Wrapper(type_, iv_.View().data(), key).Run(content), content, failure);
}

Result SymmetricCipher::Encipher(Buffer& content) const { return Run<Crypto::Encrypt>(content, kEncryptFailed); }

Result SymmetricCipher::Decipher(Buffer& content) const { return Run<Crypto::Decrypt>(content, kDecryptFailed); }

}  // namespace SCE
