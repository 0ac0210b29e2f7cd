/*
 * Runs RC5 with 32-bit words on 8-byte blocks, with a round count chosen by the caller, and
 * supplies it to the shared CBC method tables. Because the key table grows with the rounds,
 * ContextSize reserves room for it behind the fixed context, and SetUp points the key there before
 * expanding. Both block functions read that one table, in opposite order.
 */
#include "crypto/toolkit/cipher/rc5.h"

#include <bit>

#include "crypto/toolkit/cipher/block_cipher.h"
#include "crypto/toolkit/cipher/cbc_method.h"
#include "crypto/toolkit/core/key_bytes.h"

namespace {

constexpr uint32_t kMaxVersion = 16;
constexpr uint32_t kMaxRounds = 255;
constexpr uint32_t kMaxKeyLength = 255;
constexpr uint32_t kWordBits = 32;
constexpr uint32_t kP32 = 0xB7E15163;
constexpr uint32_t kQ32 = 0x9E3779B9;

// Two words are used before the first round and two in each round: 12 rounds need 26 words, 255
// need 512.
constexpr uint32_t TableWords(uint32_t rounds) { return 2 * rounds + 2; }
// Only the low five bits count: a word of 35 rotates by 3.
constexpr int Distance(uint32_t word) { return static_cast<int>(word % kWordBits); }

struct Rc5 {
  using Key = CkRc5Key;
  static constexpr uint32_t kBlock = 8;
  static constexpr CkIvLocator IvOf = CkIvOfRecord<CkRc5Params>;

  // The key table follows the fixed part of the context.
  static constexpr uint32_t kFixedSize = 64;
  // SetUp puts the table right behind the key, the last member of the context. If the context
  // outgrew kFixedSize, the table would run past the size reported below.
  static_assert(sizeof(CkCbcMethodContext<kBlock, Key>) <= kFixedSize);

  static uint32_t Rounds(const CkMethodSetup& setup) { return static_cast<const CkRc5Params*>(setup.params)->rounds; }

  static int ContextSize(const CkMethodSetup& setup, uint32_t* size) {
    // 12 rounds give 64 + 4 * 26 = 168 bytes, 255 rounds 2112.
    if (Rounds(setup) > kMaxRounds) return CkMethodStatus::kMissingParameter;
    *size = kFixedSize + 4 * TableWords(Rounds(setup));
    return CkMethodStatus::kOk;
  }

  static int SetUp(Key& key, const CkMethodSetup& setup, CkDirection) {
    // Must precede the expansion, which writes through this pointer. It points into the context
    // itself, so it holds only while the context stays at its address.
    key.table = reinterpret_cast<uint32_t*>(&key + 1);
    return CkRc5ExpandKey(key, *static_cast<const CkBytes*>(setup.key), Rounds(setup));
  }

  static CkBlockOperation<Key> Operation(const Key&, CkDirection direction) {
    return direction == CkDirection::Encrypt ? CkRc5EncryptBlock : CkRc5DecryptBlock;
  }
};

int SetParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  const auto* params = static_cast<const CkRc5Params*>(value);
  if (!params) return CkStatus::kBadParameter;
  if (params->version > kMaxVersion || params->rounds > kMaxRounds || params->wordBits != kWordBits) {
    return CkStatus::kWrongParams;
  }
  return CkBindIvRecord(descriptor, algorithm, *params);
}

constexpr CkAlgorithmClass kPlainClass = {SetParams, CkMakeBlockCipher<8, Rc5::IvOf>};
constexpr CkAlgorithmDescriptor kPlain = {&kPlainClass};
// The padded class refers to kPlain, the descriptor that the CBC methods are made for.
constexpr CkAlgorithmClass kPaddedClass = {SetParams, CkMakePaddedBlockCipher<8, Rc5::IvOf, kPlain>};
constexpr CkAlgorithmDescriptor kPadded = {&kPaddedClass};

}  // namespace

constinit const CkMethodPair kCkRc5CbcMethods = CkCbcMethods<Rc5>(kPlain, kCkKeyBytes);

int CkParamRc5Cbc(const void** descriptor) { return CkDescribe(kPlain, descriptor); }
int CkParamRc5CbcPad(const void** descriptor) { return CkDescribe(kPadded, descriptor); }

int CkRc5ExpandKey(CkRc5Key& key, CkBytes bytes, uint32_t rounds) {
  if (bytes.length > kMaxKeyLength || rounds > kMaxRounds) return CkMethodStatus::kMissingParameter;
  key.rounds = rounds;

  CkWiped<std::array<uint32_t, (kMaxKeyLength + 3) / 4>> words;
  for (uint32_t i = 0; i < bytes.length; ++i) words[i / 4] |= uint32_t{bytes.data[i]} << (8 * (i % 4));
  // An empty key still counts as one word, so that the remainder below has a divisor.
  const uint32_t keyWords = std::max((bytes.length + 3) / 4, 1u);
  const uint32_t tableWords = TableWords(rounds);
  for (uint32_t i = 0; i < tableWords; ++i) key.table[i] = kP32 + i * kQ32;

  uint32_t a = 0, b = 0;
  // The longer array is passed over three times, the shorter one more often. A 16-byte key with 12
  // rounds has 4 and 26 words, which makes 78 steps.
  for (uint32_t step = 0; step < 3 * std::max(keyWords, tableWords); ++step) {
    uint32_t& entry = key.table[step % tableWords];
    uint32_t& word = words[step % keyWords];
    a = entry = std::rotl(entry + a + b, 3);
    // Uses the `a` just computed, in the sum as well as in the distance, so the two lines cannot
    // trade places.
    b = word = std::rotl(word + a + b, Distance(a + b));
  }
  return CkMethodStatus::kOk;
}

int CkRc5EncryptBlock(const CkRc5Key& key, uint8_t* out, const uint8_t* in) {
  uint32_t a = CkLoadLittle32(in) + key.table[0];
  uint32_t b = CkLoadLittle32(in + 4) + key.table[1];
  // Round 1 starts at table[2]. With 0 rounds only the two additions above remain.
  for (size_t round = 1; round <= key.rounds; ++round) {
    a = std::rotl(a ^ b, Distance(b)) + key.table[2 * round];
    b = std::rotl(b ^ a, Distance(a)) + key.table[2 * round + 1];
  }
  CkStoreLittle32(out, a);
  CkStoreLittle32(out + 4, b);
  return CkMethodStatus::kOk;
}

int CkRc5DecryptBlock(const CkRc5Key& key, uint8_t* out, const uint8_t* in) {
  uint32_t a = CkLoadLittle32(in);
  uint32_t b = CkLoadLittle32(in + 4);
  for (size_t round = key.rounds; round > 0; --round) {
    // `b` was computed last, from the new `a`, so it is undone first; the old `b` then gives the
    // distance and the XOR for `a`.
    b = std::rotr(b - key.table[2 * round + 1], Distance(a)) ^ a;
    a = std::rotr(a - key.table[2 * round], Distance(b)) ^ b;
  }
  CkStoreLittle32(out, a - key.table[0]);
  CkStoreLittle32(out + 4, b - key.table[1]);
  return CkMethodStatus::kOk;
}
