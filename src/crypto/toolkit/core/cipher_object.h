// The method objects of the encrypt and decrypt families.
#pragma once

#include "crypto/toolkit/core/method_object.h"

// The optional arguments of an Add or End call.
struct CkCallAids {
  CkAlgorithm* random = nullptr;  // null or a valid object
  const CkProgress* progress = nullptr;
};

class CkCipherObject : public CkMethodObject {
 public:
  static constexpr CkMethodKind kKind = CkMethodKind::Cipher;

  CkCipherObject() : CkMethodObject(kKind) {}

  // Unless this is overridden, the operations never see a null output length, nor null input that has a length.
  virtual bool ChecksOwnArguments() const { return false; }

  [[nodiscard]] virtual int BlockSize(uint32_t* size) = 0;
  // The key is null or a valid object.
  [[nodiscard]] virtual int EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) = 0;
  [[nodiscard]] virtual int DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) = 0;
  [[nodiscard]] virtual int EncryptAdd(CkOutput output, CkBytes input, CkCallAids aids) = 0;
  [[nodiscard]] virtual int DecryptAdd(CkOutput output, CkBytes input, CkCallAids aids) = 0;
  [[nodiscard]] virtual int EncryptEnd(CkOutput output, CkCallAids aids) = 0;
  [[nodiscard]] virtual int DecryptEnd(CkOutput output, CkCallAids aids) = 0;
};

// Drives a CkCipherMethodTable. A padding scheme derives from it, naming the unpadded type as `implemented`.
class CkGenericCipher : public CkCipherObject {
 public:
  // The method's parameter value starts as whatever is bound under `implemented`.
  CkGenericCipher(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& implemented, uint32_t holdBackMode = 0);

  CkMethodInstance* Instance() override { return &method_; }
  int BlockSize(uint32_t* size) override;
  int EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int EncryptAdd(CkOutput output, CkBytes input, CkCallAids aids) override { return Update(output, input, aids); }
  int DecryptAdd(CkOutput output, CkBytes input, CkCallAids aids) override { return Update(output, input, aids); }
  int EncryptEnd(CkOutput output, CkCallAids) override { return Final(output); }
  int DecryptEnd(CkOutput output, CkCallAids) override { return Final(output); }

 protected:
  const void* Params() const { return params_; }
  void UseParams(const void* params) { params_ = params; }

  [[nodiscard]] int Start(CkDirection direction, CkKey* key, CkMethodList methods, const CkProgress* progress);
  [[nodiscard]] int Update(CkOutput output, CkBytes input, CkCallAids aids);
  [[nodiscard]] int Final(CkOutput output);

 private:
  const CkCipherMethodTable& Table() const { return method_.Methods<CkCipherMethodTable>(); }

  CkMethodInstance method_;
  const void* params_;
  uint32_t holdBackMode_;
};
