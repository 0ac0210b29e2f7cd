// The RSA half of an encryption object: the scheme, and the key with the three places it can come from.
#pragma once

#include <optional>
#include <string>

#include "crypto/content/secure_object.h"
#include "crypto/wrappers/key.h"

namespace SCE {

class RsaCipher {
 public:
  void SetScheme(CkParamType scheme) { scheme_ = scheme; }
  // In bits; 0 stands for 1024.
  void SetKeySize(unsigned bits) { keySize_ = bits; }

  // The key's RFC 1113 text comes from the key file when one is named, and otherwise from the shares that suit the
  // scheme. When that gives nothing, it is the extra data. The key is built on first need and kept.
  void SetKeyFile(const char* path) { keyFile_ = path ? path : ""; }
  void SetPublicShare(int index, ByteView share) { publicShares_.Set(index, share); }
  void SetPrivateShare(int index, ByteView share) { privateShares_.Set(index, share); }
  void SetExtraData(ByteView text) { extraData_.Assign(text); }

  unsigned BlockSize() const;

  // One block, in place.
  Result Encipher(Buffer& content);
  Result Decipher(Buffer& content);

 private:
  bool UsesPrivateKey() const;
  std::optional<Buffer> CombineShares() const;
  std::optional<Buffer> FindEncodedKey() const;
  bool EnsureKey();

  CkParamType scheme_ = nullptr;
  unsigned keySize_ = 0;
  std::string keyFile_;
  ShareTriple publicShares_;
  ShareTriple privateShares_;
  SecretBytes extraData_;
  std::optional<Crypto::Key> key_;
};

}  // namespace SCE
