#include "crypto/content/rsa_cipher.h"

#include "crypto/toolkit/asn1/rsa_keys.h"
#include "crypto/toolkit/rsa/raw.h"
#include "crypto/toolkit/rsa/schemes.h"
#include "crypto/wrappers/cipher.h"
#include "crypto/wrappers/rfc1113.h"
#include "crypto/wrappers/secret_splitter.h"

namespace SCE {
namespace {

constexpr unsigned kDefaultKeySize = 1024;

}  // namespace

unsigned RsaCipher::BlockSize() const { return (keySize_ ? keySize_ : kDefaultKeySize) / 8; }

Result RsaCipher::Encipher(Buffer& content) {
  if (uint64_t{content.Length()} + Crypto::PaddingOverhead(scheme_) > BlockSize()) return kInputTooLong;
  if (!EnsureKey()) return kNoKey;
  return Store(Crypto::Encrypt(scheme_, nullptr, *key_).Run(content), content, kEncryptFailed);
}

Result RsaCipher::Decipher(Buffer& content) {
  if (!EnsureKey()) return kNoKey;
  return Store(Crypto::Decrypt(scheme_, nullptr, *key_).Run(content), content, kDecryptFailed);
}

bool RsaCipher::UsesPrivateKey() const {
  return scheme_ == CkParamRsaPkcs1Private || scheme_ == CkParamRsaOaepPrivate || scheme_ == CkParamRsaRawPrivate;
}

std::optional<Buffer> RsaCipher::CombineShares() const {
  const ShareTriple& triple = UsesPrivateKey() ? privateShares_ : publicShares_;
  const ByteView shares[] = {triple.Share(0), triple.Share(1), triple.Share(2)};
  return Crypto::secretSplitter().Combine(shares);
}

std::optional<Buffer> RsaCipher::FindEncodedKey() const {
  const std::optional<Buffer> text = keyFile_.empty() ? CombineShares() : Crypto::Key::ReadKeyFile(keyFile_.c_str());
  if (std::optional<Buffer> key = text ? Crypto::Decode(*text) : std::nullopt) return key;
  return Crypto::Decode(Buffer(extraData_.View()));
}

bool RsaCipher::EnsureKey() {
  if (!key_) {
    const std::optional<Buffer> encoded = FindEncodedKey();
    if (!encoded) return false;
    key_.emplace(UsesPrivateKey() ? CkKeyRsaPrivateBer : CkKeyRsaPublicBer, *encoded);
  }
  return key_->Valid();
}

}  // namespace SCE
