// The secure objects that need no key. They ignore the key file.
#pragma once

#include "crypto/content/secure_object.h"

namespace SCE {

// Forward it encodes, inverse it decodes.
class RFC1113Encode final : public SingleInstance<RFC1113Encode> {
 public:
  Result Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) override;
  Result Decrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) override;
};

// An object whose inverse operation succeeds and produces nothing.
class OneWayObject : public ISecureObject {
 public:
  Result Decrypt(const void*, unsigned, void**, unsigned*, const char*) final { return kSuccess; }
};

// The digest of the data, as text when the flag word has kAsText. Empty data gives kDigestFailed.
class CreateHash final : public SingleInstance<CreateHash, OneWayObject> {
 public:
  explicit CreateHash(CkParamType digestType) : digestType_(digestType) {}

  Result Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) override;
  void SetNumberProperty(int id, unsigned value, unsigned second) override;

 private:
  CkParamType digestType_;
  unsigned flags_ = 0;
};

// 32 bytes of PBKDF2 with HMAC-SHA-256. The data is the password; kSalt and kIterations give the rest.
class PBKDF2Crypto final : public SingleInstance<PBKDF2Crypto, OneWayObject> {
 public:
  Result Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) override;
  void SetDataProperty(int id, const void* data, int length) override;
  void SetNumberProperty(int id, unsigned value, unsigned second) override;

 private:
  Result Derive(Buffer& content) const;

  SecretBytes salt_;
  unsigned iterations_ = 0;
};

}  // namespace SCE
