/*
 * Adds padding around the raw RSA cipher. The Add calls only collect input, and the End call does
 * the work: encryption pads into the block and then applies RSA, while decryption applies RSA into
 * the block and then unpads.
 */
#include "crypto/toolkit/rsa/padded_cipher.h"

#include "crypto/toolkit/bignum/status.h"

namespace {

// The three fixed octets of a v1.5 block, and eight of filler.
constexpr uint32_t kLeastPadding = 11;

}  // namespace

int CkPaddedRsa::EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return Begin(CkDirection::Encrypt, key, methods, progress);
}

int CkPaddedRsa::DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return Begin(CkDirection::Decrypt, key, methods, progress);
}

int CkPaddedRsa::Begin(CkDirection direction, CkKey* key, CkMethodList methods, const CkProgress* progress) {
  CK_TRY(Start(direction, key, methods, progress));
  uint32_t size = 0;
  // The base class must be named, as this class's own BlockSize answers only kMissingParameter.
  CK_TRY(CkGenericCipher::BlockSize(&size));
  if (size <= kLeastPadding) return CkStatus::kMissingParameter;
  held_ = 0;
  // For a block of 128 bytes, encryption takes up to 117 bytes of message, and decryption the full
  // 128.
  const uint32_t capacity = direction == CkDirection::Encrypt ? size - kLeastPadding : size;
  return input_.Allocate(capacity) && block_.Allocate(size) ? CkStatus::kOk : CkStatus::kNoMemory;
}

int CkPaddedRsa::Collect(CkOutput output, CkBytes input) {
  *output.length = 0;
  // The held count never exceeds the buffer, so this subtraction cannot wrap, as a sum of the
  // lengths could.
  if (input.length > input_.size() - held_) return CkStatus::kBadLength;
  CkMemCopy(input_.data() + held_, input.data, input.length);
  held_ += input.length;
  return CkStatus::kOk;
}

int CkPaddedRsa::ApplyRaw(CkOutput output, CkBytes block, CkCallAids aids) {
  CK_TRY(Update(output, block, aids));
  uint32_t nothing = 0;
  // Final gets no room for output, so the whole result has to come from Update.
  return Final({nullptr, &nothing, 0});
}

int CkPaddedRsa::EncryptEnd(CkOutput output, CkCallAids aids) {
  *output.length = 0;
  if (!scheme_.pad) return CkStatus::kMissingParameter;
  CK_TRY(scheme_.pad({input_.data(), held_}, block_, {aids, label_}));
  CK_TRY(ApplyRaw(output, CkBytesOf(block_), aids));
  held_ = 0;
  return CkStatus::kOk;
}

int CkPaddedRsa::DecryptEnd(CkOutput output, CkCallAids aids) {
  *output.length = 0;
  if (!scheme_.unpad) return CkStatus::kMissingParameter;
  if (held_ != block_.size()) return CkStatus::kBadLength;
  uint32_t length = 0;
  CK_TRY(ApplyRaw({block_.data(), &length, block_.size()}, CkBytesOf(input_), aids));

  CkBytes message;
  CK_TRY(scheme_.unpad(block_, {aids, label_}, &message));
  if (message.length > block_.size() - kLeastPadding) return CkStatus::kBadData;
  *output.length = message.length;
  // The needed length is already set and the input still held, so the caller can repeat the call
  // with a larger buffer.
  if (message.length > output.maximum) return CkStatus::kOutputTooSmall;
  CkMemCopy(output.data, message.data, message.length);
  held_ = 0;
  return CkStatus::kOk;
}
