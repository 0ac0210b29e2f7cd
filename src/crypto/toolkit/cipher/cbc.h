// The CBC engine, for blocks of 8 and of 16 bytes. Its functions answer a CkMethodStatus. The output may be the input
// itself as long as no bytes are held over from an earlier call.
#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "crypto/toolkit/core/bytes.h"
#include "crypto/toolkit/core/status.h"

// Encrypts or decrypts one block; `out` may be `in`.
template <class Key>
using CkBlockOperation = int (*)(const Key& key, uint8_t* out, const uint8_t* in);

// How much of the ciphertext a decryption keeps for the final, where padding is dealt with.
namespace CkHoldBack {
constexpr uint32_t kNothing = 0;
constexpr uint32_t kLastBlock = 1;
constexpr uint32_t kLastTwoBlocks = 2;
constexpr uint32_t kLastWideBlock = 3;  // as kLastBlock, for 16-byte blocks only
}  // namespace CkHoldBack

// What the method context of every block cipher begins with.
template <uint32_t kBlock>
class CkCbcContext {
 public:
  void Init(const uint8_t* iv, uint32_t holdBackMode) {
    ReplaceIv(iv);
    holdBackMode_ = holdBackMode;
    Reset();
  }

  // The message in progress is not affected.
  void ReplaceIv(const uint8_t* iv) { std::copy_n(iv, kBlock, iv_.begin()); }

  // Starts a new message from the initial IV. Every final does so, whatever it answers.
  void Reset() {
    chain_ = iv_;
    buffered_ = 0;
  }

  // Without enough room, nothing is consumed.
  template <class Key>
  [[nodiscard]] int Encrypt(const Key& key, CkBlockOperation<Key> operation, CkOutput output, CkBytes input) {
    if (!output.Claim(WholeBlocks(uint64_t{buffered_} + input.length))) return CkMethodStatus::kOutputTooSmall;
    return Process(output, input,
                   [&](uint8_t* out, const uint8_t* in) { return EncryptBlock(key, operation, out, in); });
  }

  [[nodiscard]] int EncryptFinal() {
    const bool aligned = buffered_ == 0;
    Reset();
    return aligned ? CkMethodStatus::kOk : CkMethodStatus::kBadLength;
  }

  // Without enough room, nothing is consumed.
  template <class Key>
  [[nodiscard]] int Decrypt(const Key& key, CkBlockOperation<Key> operation, CkOutput output, CkBytes input) {
    *output.length = 0;
    const std::optional<uint32_t> held = BytesHeldBack();
    if (!held) return CkMethodStatus::kUnsupported;
    const uint64_t total = uint64_t{buffered_} + input.length;
    const uint64_t length = total < *held ? 0 : WholeBlocks(total - *held);
    if (length > output.maximum) return CkMethodStatus::kOutputTooSmall;
    *output.length = static_cast<uint32_t>(length);
    return Process(output, input,
                   [&](uint8_t* out, const uint8_t* in) { return DecryptBlock(key, operation, out, in); });
  }

  template <class Key>
  [[nodiscard]] int DecryptFinal(const Key& key, CkBlockOperation<Key> operation, CkOutput output) {
    const int status = DecryptHeldBlocks(key, operation, output);
    Reset();
    return status;
  }

  static constexpr uint64_t WholeBlocks(uint64_t length) { return length - length % kBlock; }

 private:
  using Block = std::array<uint8_t, kBlock>;

  static Block Xor(Block block, const uint8_t* other) {
    for (uint32_t i = 0; i < kBlock; ++i) block[i] ^= other[i];
    return block;
  }

  // The bytes that an update never consumes; none for a mode that this width does not have.
  std::optional<uint32_t> BytesHeldBack() const {
    if (holdBackMode_ == CkHoldBack::kNothing) return 0;
    if (holdBackMode_ == CkHoldBack::kLastBlock) return 1;
    if (holdBackMode_ == CkHoldBack::kLastTwoBlocks) return kBlock + 1;
    if (holdBackMode_ == CkHoldBack::kLastWideBlock && kBlock == 16) return 1;
    return std::nullopt;
  }

  template <class Key>
  int EncryptBlock(const Key& key, CkBlockOperation<Key> operation, uint8_t* out, const uint8_t* in) {
    if (int status = operation(key, chain_.data(), Xor(chain_, in).data())) return status;
    std::ranges::copy(chain_, out);
    return CkMethodStatus::kOk;
  }

  template <class Key>
  int DecryptBlock(const Key& key, CkBlockOperation<Key> operation, uint8_t* out, const uint8_t* in) {
    Block ciphertext;
    std::copy_n(in, kBlock, ciphertext.begin());
    if (int status = operation(key, out, in)) return status;
    std::ranges::copy(Xor(chain_, out), out);
    chain_ = ciphertext;
    return CkMethodStatus::kOk;
  }

  template <class Key>
  int DecryptHeldBlocks(const Key& key, CkBlockOperation<Key> operation, CkOutput output) {
    *output.length = 0;
    if (buffered_ > output.maximum) return CkMethodStatus::kOutputTooSmall;
    if (buffered_ % kBlock != 0) return CkMethodStatus::kBadLength;
    *output.length = buffered_;
    return Process(output, {}, [&](uint8_t* out, const uint8_t* in) { return DecryptBlock(key, operation, out, in); });
  }

  // Transforms as many bytes as the output length announces, the buffered ones first, and buffers the rest of the
  // input. When a block fails, the output length is cut to the blocks before it.
  template <class Transform>
  int Process(CkOutput output, CkBytes input, Transform transform) {
    const uint32_t length = *output.length;
    for (uint32_t done = 0; done < length; done += kBlock) {
      const bool straddles = buffered_ != 0;
      if (straddles && buffered_ < kBlock) Buffer(input, kBlock - buffered_);
      const uint8_t* block = straddles ? buffer_ : input.TakeUpTo(kBlock).data;
      if (int status = transform(output.data + done, block)) {
        *output.length = done;
        return status;
      }
      if (straddles) {
        buffered_ -= kBlock;
        CkMemMove(buffer_, buffer_ + kBlock, buffered_);
      }
    }
    Buffer(input, input.length);
    return CkMethodStatus::kOk;
  }

  void Buffer(CkBytes& input, uint32_t count) {
    const CkBytes piece = input.TakeUpTo(count);
    CkMemCopy(buffer_ + buffered_, piece.data, piece.length);
    buffered_ += piece.length;
  }

  Block iv_;
  Block chain_;
  uint8_t buffer_[2 * kBlock];
  uint32_t buffered_;
  uint32_t holdBackMode_;
};

using CkCbc8Context = CkCbcContext<8>;
using CkCbc16Context = CkCbcContext<16>;

// The engine's calls as the method tables of the ciphers make them, one set for each width. The statuses are
// CkMethodStatus values: kOutputTooSmall without room (nothing consumed), kBadLength for a final that is not
// block-aligned, kUnsupported for a hold-back mode that the width does not have, or what a block operation answered.
template <uint32_t kBlock>
struct CkCbcEngine {
  using Context = CkCbcContext<kBlock>;

  static void Init(Context& context, const uint8_t* iv, uint32_t holdBackMode) { context.Init(iv, holdBackMode); }

  static void Reset(Context& context) { context.Reset(); }

  template <class Key>
  [[nodiscard]] static int Encrypt(Context& context, const Key& key, CkBlockOperation<Key> operation, uint8_t* out,
                                   uint32_t* outLength, uint32_t outMaximum, const uint8_t* in, uint32_t inLength) {
    return context.Encrypt(key, operation, {out, outLength, outMaximum}, {in, inLength});
  }

  [[nodiscard]] static int EncryptFinal(Context& context) { return context.EncryptFinal(); }

  template <class Key>
  [[nodiscard]] static int Decrypt(Context& context, const Key& key, CkBlockOperation<Key> operation, uint8_t* out,
                                   uint32_t* outLength, uint32_t outMaximum, const uint8_t* in, uint32_t inLength) {
    return context.Decrypt(key, operation, {out, outLength, outMaximum}, {in, inLength});
  }

  template <class Key>
  [[nodiscard]] static int DecryptFinal(Context& context, const Key& key, CkBlockOperation<Key> operation, uint8_t* out,
                                        uint32_t* outLength, uint32_t outMaximum) {
    return context.DecryptFinal(key, operation, {out, outLength, outMaximum});
  }
};

using CkCbc8 = CkCbcEngine<8>;
using CkCbc16 = CkCbcEngine<16>;

// Each call at both widths.
inline constexpr auto CkCbc8Init = CkCbc8::Init;
inline constexpr auto CkCbc16Init = CkCbc16::Init;
inline constexpr auto CkCbc8Reset = CkCbc8::Reset;
inline constexpr auto CkCbc16Reset = CkCbc16::Reset;
template <class Key>
inline constexpr auto CkCbc8Encrypt = CkCbc8::Encrypt<Key>;
template <class Key>
inline constexpr auto CkCbc16Encrypt = CkCbc16::Encrypt<Key>;
inline constexpr auto CkCbc8EncryptFinal = CkCbc8::EncryptFinal;
inline constexpr auto CkCbc16EncryptFinal = CkCbc16::EncryptFinal;
template <class Key>
inline constexpr auto CkCbc8Decrypt = CkCbc8::Decrypt<Key>;
template <class Key>
inline constexpr auto CkCbc16Decrypt = CkCbc16::Decrypt<Key>;
template <class Key>
inline constexpr auto CkCbc8DecryptFinal = CkCbc8::DecryptFinal<Key>;
template <class Key>
inline constexpr auto CkCbc16DecryptFinal = CkCbc16::DecryptFinal<Key>;
