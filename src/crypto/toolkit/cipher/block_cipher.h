// The method objects of the CBC ciphers, with and without PKCS #5 padding. Their methods' contexts begin with a
// CkCbcContext of the same width.
#pragma once

#include <array>
#include <optional>

#include "crypto/toolkit/cipher/cbc.h"
#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/core/cipher_object.h"

// Post-initialisation types whose value is a new IV of 8 or 16 bytes. It takes effect at the next Begin or End,
// for the message that follows that call, and from then on it is what the bound parameters read back.
int CkParamIvUpdate8(const void** descriptor);
int CkParamIvUpdate16(const void** descriptor);

// Finds the IV in a parameter value.
using CkIvLocator = const uint8_t* (*)(const void* params);

// For a value that is the IV itself.
inline const uint8_t* CkPlainIv(const void* params) { return static_cast<const uint8_t*>(params); }

// For a record with the member `iv`.
template <class Record>
const uint8_t* CkIvOfRecord(const void* params) {
  return static_cast<const Record*>(params)->iv;
}

// What a block cipher's method object is made from.
struct CkBlockCipherBinding {
  const CkAlgorithmDescriptor& bound;
  const CkAlgorithmDescriptor& implemented;  // the unpadded type, which the method records name
  CkIvLocator ivOf;
};

template <uint32_t kBlock>
class CkBlockCipher : public CkGenericCipher {
 public:
  static constexpr uint32_t kAdmitsIv = kBlock == 16 ? CkAlgorithmFlag::kAdmitsIv16 : CkAlgorithmFlag::kAdmitsIv8;

  CkBlockCipher(CkAlgorithm& algorithm, const CkBlockCipherBinding& binding,
                uint32_t holdBackMode = CkHoldBack::kNothing);

  void SetPendingIv(const uint8_t* iv);
  int EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int EncryptEnd(CkOutput output, CkCallAids) override { return EndMessage(output); }
  int DecryptEnd(CkOutput output, CkCallAids) override { return EndMessage(output); }

 protected:
  [[nodiscard]] int EndMessage(CkOutput output);

 private:
  void BindPendingIv();

  uint8_t* boundIv_;
  std::optional<std::array<uint8_t, kBlock>> pendingIv_;
};

template <uint32_t kBlock>
class CkPaddedBlockCipher final : public CkBlockCipher<kBlock> {
 public:
  CkPaddedBlockCipher(CkAlgorithm& algorithm, const CkBlockCipherBinding& binding);

  int EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) override;
  int EncryptAdd(CkOutput output, CkBytes input, CkCallAids aids) override;
  int EncryptEnd(CkOutput output, CkCallAids aids) override;
  int DecryptEnd(CkOutput output, CkCallAids aids) override;

 private:
  uint32_t partial_ = 0;  // the input's length modulo the block size
};

using CkBlockCipher8 = CkBlockCipher<8>;
using CkBlockCipher16 = CkBlockCipher<16>;
using CkBlockCipher8Pad = CkPaddedBlockCipher<8>;
using CkBlockCipher16Pad = CkPaddedBlockCipher<16>;

// The setParams of a type whose value is the IV.
template <uint32_t kBlock>
int CkBindIv(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  if (!value) return CkStatus::kBadParameter;
  const uint8_t* iv = algorithm.resources.Copy({CkPlainIv(value), kBlock});
  return iv ? algorithm.params.Put(&descriptor, iv) : CkStatus::kNoMemory;
}

// Binds a copy of a record and of the 8-byte IV that it points to.
template <class Record>
int CkBindIvRecord(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const Record& given) {
  if (!given.iv) return CkStatus::kBadParameter;
  Record* record = algorithm.resources.Clone(given);
  if (!record) return CkStatus::kNoMemory;
  record->iv = algorithm.resources.Copy({given.iv, 8});
  return record->iv ? algorithm.params.Put(&descriptor, record) : CkStatus::kNoMemory;
}

// The makeMethodObject of an unpadded type, and of a padded one that stands on it.
template <uint32_t kBlock, CkIvLocator kIvOf>
CkOwned<CkMethodObject> CkMakeBlockCipher(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm) {
  return CkNew<CkBlockCipher<kBlock>>(algorithm, CkBlockCipherBinding{descriptor, descriptor, kIvOf});
}

template <uint32_t kBlock, CkIvLocator kIvOf, const CkAlgorithmDescriptor& kUnpadded>
CkOwned<CkMethodObject> CkMakePaddedBlockCipher(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm) {
  return CkNew<CkPaddedBlockCipher<kBlock>>(algorithm, CkBlockCipherBinding{descriptor, kUnpadded, kIvOf});
}
