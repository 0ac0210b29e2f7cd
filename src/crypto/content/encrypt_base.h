// What the three encryption objects share: their properties, and the layout of their content.
#pragma once

#include "crypto/content/rsa_cipher.h"
#include "crypto/content/secure_object.h"
#include "crypto/content/symmetric_cipher.h"

namespace SCE {

class EncryptBase : public ISecureObject {
 public:
  EncryptBase();

  Result Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) final;
  Result Decrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) final;

  void SetObjectProperty(int id, CkParamType value) override;
  // Whether kKey is a pass phrase depends on the flag word, so set that first.
  void SetDataProperty(int id, const void* data, int length) final;
  // Each kFlagWord adds its bits to those set before.
  void SetNumberProperty(int id, unsigned value, unsigned second) final;

 protected:
  // Where the classes differ. Each step works in place, on bytes and never on their text.
  virtual Result EncipherBody(Buffer& body) = 0;
  virtual Result DecipherBody(Buffer& body) = 0;
  // From the digest to the leading block, and back.
  virtual Result SealDigest(Buffer& digest) { return EncipherBody(digest); }
  virtual Result OpenDigest(Buffer& block) { return DecipherBody(block); }
  virtual unsigned LeadingBlockSize() const = 0;

  bool Has(ContentFlag flag) const { return flags_ & flag; }

  // Moves the first `count` bytes of the content into `front`. Some content must remain.
  static Result SplitOff(uint64_t count, Buffer& content, Buffer& front);

  RsaCipher rsa_;
  SymmetricCipher symmetric_;

 private:
  Result Protect(Buffer& content);
  Result Unprotect(Buffer& content);

  Result ComputeDigest(const Buffer& plain, Buffer& digest) const;
  Result Prepend(Buffer part, Buffer& content) const;
  Result PrependHeader(Buffer& content) const;
  Result RemoveHeader(Buffer& content) const;
  Result RemoveLeadingBlock(Buffer& content, Buffer& digest);
  Result VerifyDigest(const Buffer& plain, const Buffer& carried) const;

  // Between a part's bytes and the form that it has in the content.
  Result ToStoredForm(Buffer& part) const;
  Result FromStoredForm(Buffer& part, Result failure) const;
  uint64_t StoredLength(unsigned byteCount) const;

  CkParamType digestType_;
  unsigned flags_ = 0;
  unsigned algorithm_ = 0;
  unsigned version_ = 0;
};

}  // namespace SCE
