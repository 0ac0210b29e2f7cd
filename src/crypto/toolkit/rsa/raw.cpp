#include "crypto/toolkit/rsa/raw.h"

#include "crypto/toolkit/core/cipher_object.h"
#include "crypto/toolkit/rsa/operations.h"

namespace {

constexpr uint32_t kMaxModulusBits = 4096;

CkBytes ModulusOf(const CkRsaPublicKey& key) { return key.modulus; }
CkBytes ModulusOf(const CkRsaMultiPrimePrivateKey& key) { return key.modulus; }
CkBytes ModulusOf(const CkRsaBlindedKey& key) { return key.key.modulus; }

// Cuts the input into blocks for an operation.
template <class Operation, class Key>
class RawMethod {
  static int ContextSize(const CkMethodSetup& setup, uint32_t* size) {
    const CkBytes modulus = ModulusOf(*static_cast<const Key*>(setup.key));
    *size = sizeof(RawMethod);
    const bool tooLong = CkBitLengthOfOctets(modulus.data, modulus.length) > kMaxModulusBits;
    return tooLong ? CkMethodStatus::kModulusTooLong : CkMethodStatus::kOk;
  }

  static int Init(void* context, const CkMethodSetup& setup) {
    RawMethod& self = *new (context) RawMethod;
    CK_TRY(self.operation_.Load(*static_cast<const Key*>(setup.key)));
    const bool allocated = self.block_.Allocate(CkOctetLength(self.operation_.Modulus()));
    return allocated ? CkMethodStatus::kOk : CkMethodStatus::kNoMemory;
  }

  static void Release(void* context) { static_cast<RawMethod*>(context)->~RawMethod(); }

  static int Update(void* context, CkOutput output, CkBytes input, const CkProgress* progress) {
    RawMethod& self = *static_cast<RawMethod*>(context);
    *output.length = 0;
    while (!input.empty()) {
      const CkBytes piece = input.TakeUpTo(self.block_.size() - self.held_);
      CkMemCopy(self.block_.data() + self.held_, piece.data, piece.length);
      if (self.held_ + piece.length == self.block_.size()) CK_TRY(self.Transform(output, progress));
      self.held_ = (self.held_ + piece.length) % self.block_.size();
    }
    return CkMethodStatus::kOk;
  }

  static int Final(void* context, CkOutput output) {
    *output.length = 0;
    return static_cast<RawMethod*>(context)->held_ == 0 ? CkMethodStatus::kOk : CkMethodStatus::kBadLength;
  }

  static int OutputSize(const void* context, uint32_t* size, uint32_t inputLength) {
    const uint64_t blockSize = static_cast<const RawMethod*>(context)->block_.size();
    const uint64_t rounded = (inputLength + blockSize - 1) / blockSize * blockSize;
    if (rounded > UINT32_MAX) return CkMethodStatus::kOutputTooSmall;
    *size = static_cast<uint32_t>(rounded);
    return CkMethodStatus::kOk;
  }

  static int BlockSize(const void* context, uint32_t* size) {
    *size = static_cast<const RawMethod*>(context)->block_.size();
    return CkMethodStatus::kOk;
  }

  // Appends the result for the full block to the output.
  int Transform(CkOutput output, const CkProgress* progress) {
    const uint32_t size = block_.size();
    if (output.maximum - *output.length < size) return CkMethodStatus::kOutputTooSmall;
    CkBigInt result;
    uint32_t written = 0;
    CK_TRY(CkBigIntMapError(operation_.Apply(CkBytesOf(block_), result, progress)));
    CK_TRY(CkBigIntMapError(CkBigIntToFixedBytes(result, size, size, written, output.data + *output.length)));
    *output.length += written;
    return CkMethodStatus::kOk;
  }

  Operation operation_;
  CkBuffer block_;
  uint32_t held_ = 0;

 public:
  static constexpr CkCipherMethodTable kTable = {{ContextSize, Init, Release}, Update, Final, OutputSize, BlockSize};
};

constexpr const auto& kPrivateTable = RawMethod<CkRsaPrivateOperation, CkRsaMultiPrimePrivateKey>::kTable;
constexpr const auto& kFixedBlindingTable = RawMethod<CkRsaPrivateOperation, CkRsaBlindedKey>::kTable;
constexpr const auto& kPublicTable = RawMethod<CkRsaPublicOperation, CkRsaPublicKey>::kTable;

constexpr CkAlgorithmClass kClass = {CkBindNoParams, CkMakeMethodObject<CkGenericCipher>};

}  // namespace

constinit const CkAlgorithmDescriptor kCkRsaRawPublic = {&kClass};
constinit const CkAlgorithmDescriptor kCkRsaRawPrivate = {&kClass};

constinit const CkMethodPair kCkRsaPrivateMethods =
    CkMakeMethodPair(kCkRsaRawPrivate, kCkKeyRsaMultiPrimePrivate, kPrivateTable, kPrivateTable);
constinit const CkMethodPair kCkRsaFixedBlindingMethods =
    CkMakeMethodPair(kCkRsaRawPrivate, CkKeyRsaBlinding, kFixedBlindingTable, kFixedBlindingTable);
constinit const CkMethodPair kCkRsaPublicMethods =
    CkMakeMethodPair(kCkRsaRawPublic, kCkKeyRsaPublic, kPublicTable, kPublicTable);

int CkParamRsaRawPublic(const void** descriptor) { return CkDescribe(kCkRsaRawPublic, descriptor); }
int CkParamRsaRawPrivate(const void** descriptor) { return CkDescribe(kCkRsaRawPrivate, descriptor); }
