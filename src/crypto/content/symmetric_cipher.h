// The symmetric half of an encryption object: cipher type, key and IV.
#pragma once

#include "crypto/content/secure_object.h"

namespace SCE {

class SymmetricCipher {
 public:
  static constexpr unsigned kIvSize = 16;
  static constexpr unsigned kDefaultKeyLength = 16;

  SymmetricCipher();

  void SetType(CkParamType type) { type_ = type; }
  void SetKeyLength(unsigned length) { keyLength_ = length; }

  // Cut or filled to 16 bytes.
  void SetIv(ByteView iv);
  // As it stands.
  void SetKey(ByteView key) { key_.Assign(key); }
  // Cut or filled to 16, 24 or 32 bytes.
  void SetKeyFromText(ByteView text);
  void SetKeyFromPassPhrase(ByteView phrase);

  // Draws whichever of IV and key is missing.
  Result DrawMissingSecrets();

  unsigned KeyLength() const { return keyLength_; }
  ByteView Key() const { return key_.View(); }
  ByteView Iv() const { return iv_.View(); }

  // In place. Both give kNoKey without a key or without an IV.
  Result Encipher(Buffer& content) const;
  Result Decipher(Buffer& content) const;

 private:
  template <class Wrapper>
  Result Run(Buffer& content, Result failure) const;

  CkParamType type_;
  unsigned keyLength_ = kDefaultKeyLength;
  SecretBytes key_;
  SecretBytes iv_;
};

}  // namespace SCE
