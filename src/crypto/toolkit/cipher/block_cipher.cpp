/*
 * Runs CBC messages on top of the generic cipher object, adding IV replacement and padding. A new
 * IV waits in the object until a Begin or a successful End writes it into the bound parameters.
 * The padded class appends its padding through the ordinary update path, and on decryption it
 * holds back the last block so that End can check and strip it.
 */
#include "crypto/toolkit/cipher/block_cipher.h"

namespace {

// Only a CkBlockCipher of this width sets the flag that admits the type.
template <uint32_t kBlock>
int SetIv(const CkAlgorithmDescriptor&, CkAlgorithm& algorithm, const void* value) {
  if (!value) return CkStatus::kBadParameter;
  static_cast<CkBlockCipher<kBlock>&>(*algorithm.method).SetPendingIv(CkPlainIv(value));
  return CkStatus::kOk;
}

template <uint32_t kBlock>
constexpr CkAlgorithmClass kIvUpdateClass = {SetIv<kBlock>};

template <uint32_t kBlock>
constexpr CkAlgorithmDescriptor kIvUpdate = {.algorithmClass = &kIvUpdateClass<kBlock>,
                                             .postInitialisation = true,
                                             .requiredFlags = CkBlockCipher<kBlock>::kAdmitsIv};

// Looks at every byte whatever it finds, so that the time taken does not tell where the padding went wrong.
template <uint32_t kBlock>
bool EndsInPadding(const uint8_t* block) {
  const uint32_t count = block[kBlock - 1];
  uint32_t faults = (count == 0) | (count > kBlock);
  // Only the last count bytes are compared: for a block of 8 and a count of 3, those at 5, 6 and
  // 7. The bitwise operators avoid the short circuit that && would bring.
  for (uint32_t i = 0; i < kBlock; ++i) faults |= (kBlock - i <= count) & (block[i] != count);
  return faults == 0;
}

}  // namespace

int CkParamIvUpdate8(const void** descriptor) { return CkDescribe(kIvUpdate<8>, descriptor); }
int CkParamIvUpdate16(const void** descriptor) { return CkDescribe(kIvUpdate<16>, descriptor); }

template <uint32_t kBlock>
CkBlockCipher<kBlock>::CkBlockCipher(CkAlgorithm& algorithm, const CkBlockCipherBinding& binding, uint32_t holdBackMode)
    : CkGenericCipher(algorithm, binding.implemented, holdBackMode) {
  // Params() is read just below, so the parameters must be set first.
  UseParams(algorithm.params.Get(&binding.bound));
  // The bound IV is the algorithm object's own copy. Rewriting it in place cannot fail, and a new IV for each message
  // does not make the object grow.
  boundIv_ = const_cast<uint8_t*>(binding.ivOf(Params()));
  algorithm.flags |= kAdmitsIv;
}

template <uint32_t kBlock>
void CkBlockCipher<kBlock>::SetPendingIv(const uint8_t* iv) {
  // A second IV set before the next Begin or End replaces the first.
  std::copy_n(iv, kBlock, pendingIv_.emplace().begin());
}

template <uint32_t kBlock>
int CkBlockCipher<kBlock>::EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  // Binding comes first so that Start finds the new IV in the parameters.
  BindPendingIv();
  return Start(CkDirection::Encrypt, key, methods, progress);
}

template <uint32_t kBlock>
int CkBlockCipher<kBlock>::DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  BindPendingIv();
  return Start(CkDirection::Decrypt, key, methods, progress);
}

template <uint32_t kBlock>
int CkBlockCipher<kBlock>::EndMessage(CkOutput output) {
  // The final resets the context to its initial IV, so the new one must be there beforehand. The
  // message being finished is unaffected, since it continues from its own chaining block.
  if (pendingIv_) static_cast<CkCbcContext<kBlock>*>(Instance()->Context())->ReplaceIv(pendingIv_->data());
  // On failure the IV stays pending and is bound by a later Begin or successful End.
  if (int status = Final(output)) return status;
  BindPendingIv();
  return CkStatus::kOk;
}

template <uint32_t kBlock>
void CkBlockCipher<kBlock>::BindPendingIv() {
  if (pendingIv_) std::ranges::copy(*pendingIv_, boundIv_);
  pendingIv_.reset();
}

// Both modes hold back at least one byte, which keeps a whole last block: of 32 bytes in 16-byte
// blocks, an update decrypts 16 and buffers 16.
template <uint32_t kBlock>
CkPaddedBlockCipher<kBlock>::CkPaddedBlockCipher(CkAlgorithm& algorithm, const CkBlockCipherBinding& binding)
    : CkBlockCipher<kBlock>(algorithm, binding, kBlock == 16 ? CkHoldBack::kLastWideBlock : CkHoldBack::kLastBlock) {}

template <uint32_t kBlock>
int CkPaddedBlockCipher<kBlock>::EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  // Drops the count left by a message that was never ended.
  partial_ = 0;
  return CkBlockCipher<kBlock>::EncryptBegin(key, methods, progress);
}

template <uint32_t kBlock>
int CkPaddedBlockCipher<kBlock>::EncryptAdd(CkOutput output, CkBytes input, CkCallAids aids) {
  if (int status = this->Update(output, input, aids)) return status;
  // Reducing both terms first keeps the sum from overflowing. With blocks of 8, a partial of 5 and
  // 14 more bytes give (5 + 6) % 8 = 3.
  partial_ = (partial_ + input.length % kBlock) % kBlock;
  return CkStatus::kOk;
}

template <uint32_t kBlock>
int CkPaddedBlockCipher<kBlock>::EncryptEnd(CkOutput output, CkCallAids aids) {
  // Ranges from 1 to kBlock: input that is already aligned gets a full block of padding, so there
  // is always some to remove.
  const uint32_t count = kBlock - partial_;
  std::array<uint8_t, kBlock> padding;
  padding.fill(static_cast<uint8_t>(count));
  // This also brings partial_ back to 0, ready for another message without a Begin.
  if (int status = EncryptAdd(output, {padding.data(), count}, aids)) return status;
  uint32_t nothing = 0;
  return this->EndMessage({nullptr, &nothing, 0});
}

template <uint32_t kBlock>
int CkPaddedBlockCipher<kBlock>::DecryptEnd(CkOutput output, CkCallAids) {
  // Decrypting into a wiped local buffer means that the caller receives nothing until the padding
  // has been checked.
  CkWiped<std::array<uint8_t, 2 * kBlock>> tail;
  uint32_t length = 0;
  if (int status = this->EndMessage({tail.data(), &length, 2 * kBlock})) return status;
  // An empty message ends up here too, as valid padding takes at least one block.
  if (length != kBlock && length != 2 * kBlock) return CkStatus::kBadLength;
  if (!EndsInPadding<kBlock>(&tail[length - kBlock])) return CkStatus::kBadData;

  // The check has bounded this byte to 1 to kBlock, so length cannot go below zero. A 16-byte tail
  // ending in four 4s leaves 12 bytes.
  length -= tail[length - 1];
  if (!output.Claim(length)) return CkStatus::kOutputTooSmall;
  CkMemCopy(output.data, tail.data(), length);
  return CkStatus::kOk;
}

// The member definitions are in this source file, so the widths used elsewhere have to be
// instantiated here.
template class CkBlockCipher<8>;
template class CkBlockCipher<16>;
template class CkPaddedBlockCipher<8>;
template class CkPaddedBlockCipher<16>;
