// The three encryption objects.
#pragma once

#include "crypto/content/encrypt_base.h"

namespace SCE {

// RSA for the digest and for the body, which must fit one block.
class RSAEncryption final : public SingleInstance<RSAEncryption, EncryptBase> {
 private:
  Result EncipherBody(Buffer& body) override { return rsa_.Encipher(body); }
  Result DecipherBody(Buffer& body) override { return rsa_.Decipher(body); }
  unsigned LeadingBlockSize() const override { return rsa_.BlockSize(); }
};

// AES for the digest and for the body. The content carries neither key nor IV, so the caller must give both.
class AESEncryption final : public SingleInstance<AESEncryption, EncryptBase> {
 public:
  // The size of the leading block relies on SHA-1 and padded AES, so the types cannot be changed.
  void SetObjectProperty(int, CkParamType) override {}

 private:
  static constexpr unsigned kSealedDigestSize = 32;

  Result EncipherBody(Buffer& body) override { return symmetric_.Encipher(body); }
  Result DecipherBody(Buffer& body) override { return symmetric_.Decipher(body); }
  unsigned LeadingBlockSize() const override { return kSealedDigestSize; }
};

// AES for the body, under a key and an IV that are drawn unless given. RSA for the key block: the digest, the key and,
// without kKeyBlockWithoutIv, the IV.
class RSAAESEncryption final : public SingleInstance<RSAAESEncryption, EncryptBase> {
 private:
  Result EncipherBody(Buffer& body) override;
  Result DecipherBody(Buffer& body) override;
  Result SealDigest(Buffer& digest) override;
  Result OpenDigest(Buffer& block) override;
  unsigned LeadingBlockSize() const override { return rsa_.BlockSize(); }

  Result AdoptSecrets(ByteView secrets);
};

}  // namespace SCE
