#pragma once

#include "crypto/toolkit/rsa/padding.h"

struct CkRsaScheme {
  const CkAlgorithmDescriptor& raw;
  // Null for a direction that the scheme lacks.
  CkRsaPad* pad;
  CkRsaUnpad* unpad;
};

// The method object of every padded RSA type.
class CkPaddedRsa final : public CkGenericCipher {
 public:
  // The scheme and the label must outlive the object.
  CkPaddedRsa(CkAlgorithm& algorithm, const CkRsaScheme& scheme, CkBytes label)
      : CkGenericCipher(algorithm, scheme.raw), scheme_(scheme), label_(label) {}

  int BlockSize(uint32_t*) override { return CkStatus::kMissingParameter; }
  int EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int EncryptAdd(CkOutput output, CkBytes input, CkCallAids) override { return Collect(output, input); }
  int DecryptAdd(CkOutput output, CkBytes input, CkCallAids) override { return Collect(output, input); }
  int EncryptEnd(CkOutput output, CkCallAids aids) override;
  int DecryptEnd(CkOutput output, CkCallAids aids) override;

 private:
  int Begin(CkDirection direction, CkKey* key, CkMethodList methods, const CkProgress* progress);
  int Collect(CkOutput output, CkBytes input);
  int ApplyRaw(CkOutput output, CkBytes block, CkCallAids aids);

  const CkRsaScheme& scheme_;
  CkBytes label_;
  CkBuffer input_;  // as long as the largest input
  uint32_t held_ = 0;
  CkBuffer block_;  // the padded message
};
