/*
 * Runs RC2 on 8-byte blocks and supplies it to the shared CBC method tables. Key expansion
 * stretches the key to 128 bytes, cuts its strength to the requested number of effective bits and
 * packs the result into 64 words. Both directions share that one table; Operation picks the block
 * function, and decryption retraces encryption step by step. The effective bit count travels with
 * the IV in the bound parameters and is read again at each set-up.
 */
#include "crypto/toolkit/cipher/rc2.h"

#include <bit>

#include "crypto/toolkit/cipher/block_cipher.h"
#include "crypto/toolkit/cipher/cbc_method.h"
#include "crypto/toolkit/core/key_bytes.h"

namespace {

constexpr uint8_t kPiTable[256] = {
    0xD9, 0x78, 0xF9, 0xC4, 0x19, 0xDD, 0xB5, 0xED, 0x28, 0xE9, 0xFD, 0x79, 0x4A, 0xA0, 0xD8, 0x9D, 0xC6, 0x7E, 0x37,
    0x83, 0x2B, 0x76, 0x53, 0x8E, 0x62, 0x4C, 0x64, 0x88, 0x44, 0x8B, 0xFB, 0xA2, 0x17, 0x9A, 0x59, 0xF5, 0x87, 0xB3,
    0x4F, 0x13, 0x61, 0x45, 0x6D, 0x8D, 0x09, 0x81, 0x7D, 0x32, 0xBD, 0x8F, 0x40, 0xEB, 0x86, 0xB7, 0x7B, 0x0B, 0xF0,
    0x95, 0x21, 0x22, 0x5C, 0x6B, 0x4E, 0x82, 0x54, 0xD6, 0x65, 0x93, 0xCE, 0x60, 0xB2, 0x1C, 0x73, 0x56, 0xC0, 0x14,
    0xA7, 0x8C, 0xF1, 0xDC, 0x12, 0x75, 0xCA, 0x1F, 0x3B, 0xBE, 0xE4, 0xD1, 0x42, 0x3D, 0xD4, 0x30, 0xA3, 0x3C, 0xB6,
    0x26, 0x6F, 0xBF, 0x0E, 0xDA, 0x46, 0x69, 0x07, 0x57, 0x27, 0xF2, 0x1D, 0x9B, 0xBC, 0x94, 0x43, 0x03, 0xF8, 0x11,
    0xC7, 0xF6, 0x90, 0xEF, 0x3E, 0xE7, 0x06, 0xC3, 0xD5, 0x2F, 0xC8, 0x66, 0x1E, 0xD7, 0x08, 0xE8, 0xEA, 0xDE, 0x80,
    0x52, 0xEE, 0xF7, 0x84, 0xAA, 0x72, 0xAC, 0x35, 0x4D, 0x6A, 0x2A, 0x96, 0x1A, 0xD2, 0x71, 0x5A, 0x15, 0x49, 0x74,
    0x4B, 0x9F, 0xD0, 0x5E, 0x04, 0x18, 0xA4, 0xEC, 0xC2, 0xE0, 0x41, 0x6E, 0x0F, 0x51, 0xCB, 0xCC, 0x24, 0x91, 0xAF,
    0x50, 0xA1, 0xF4, 0x70, 0x39, 0x99, 0x7C, 0x3A, 0x85, 0x23, 0xB8, 0xB4, 0x7A, 0xFC, 0x02, 0x36, 0x5B, 0x25, 0x55,
    0x97, 0x31, 0x2D, 0x5D, 0xFA, 0x98, 0xE3, 0x8A, 0x92, 0xAE, 0x05, 0xDF, 0x29, 0x10, 0x67, 0x6C, 0xBA, 0xC9, 0xD3,
    0x00, 0xE6, 0xCF, 0xE1, 0x9E, 0xA8, 0x2C, 0x63, 0x16, 0x01, 0x3F, 0x58, 0xE2, 0x89, 0xA9, 0x0D, 0x38, 0x34, 0x1B,
    0xAB, 0x33, 0xFF, 0xB0, 0xBB, 0x48, 0x0C, 0x5F, 0xB9, 0xB1, 0xCD, 0x2E, 0xC5, 0xF3, 0xDB, 0x47, 0xE5, 0xA5, 0x9C,
    0x77, 0x0A, 0xA6, 0x20, 0x68, 0xFE, 0x7F, 0xC1, 0xAD};

constexpr uint32_t kMaxKeyLength = 128;
constexpr uint32_t kMaxEffectiveBits = 1024;
constexpr size_t kRounds = 16;
constexpr int kRotations[] = {1, 2, 3, 5};

using Words = std::array<uint16_t, 4>;

// The bounds protect the arithmetic in CkRc2ExpandKey: a count of 0 would make `first` 128, just
// past the buffer, and 1025 would need 129 bytes and wrap it around.
bool IsUsable(uint32_t effectiveBits) { return effectiveBits >= 1 && effectiveBits <= kMaxEffectiveBits; }

uint16_t WordAt(const uint8_t* bytes, size_t index) {
  return static_cast<uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

Words Load(const uint8_t* in) { return {WordAt(in, 0), WordAt(in, 1), WordAt(in, 2), WordAt(in, 3)}; }

void Store(uint8_t* out, const Words& r) {
  CkStoreLittle32(out, r[0] | uint32_t{r[1]} << 16);
  CkStoreLittle32(out + 4, r[2] | uint32_t{r[3]} << 16);
}

// What a mixing and a mashing round add to word i. Mashing follows the fifth and the eleventh mixing round.
int MixTerm(const CkRc2Key& key, size_t round, const Words& r, size_t i) {
  // With indexes taken modulo 4, each bit of the word before i selects a bit from the word two
  // back (if 1) or three back (if 0). Word i itself is not read, so decryption can compute the
  // same term before it has restored that word.
  return key[4 * round + i] + (r[(i + 3) % 4] & r[(i + 2) % 4]) + (~r[(i + 3) % 4] & r[(i + 1) % 4]);
}

// The low six bits of the word before i pick one of the 64 key words. Again word i is not read,
// which keeps the step reversible.
uint16_t MashTerm(const CkRc2Key& key, const Words& r, size_t i) { return key[r[(i + 3) % 4] % key.size()]; }

bool MashesAfter(size_t round) { return round == 4 || round == 10; }

struct Rc2 {
  using Key = CkRc2Key;
  static constexpr uint32_t kBlock = 8;
  static constexpr CkIvLocator IvOf = CkIvOfRecord<CkRc2Params>;

  static uint32_t EffectiveBits(const CkMethodSetup& setup) {
    return static_cast<const CkRc2Params*>(setup.params)->effectiveBits;
  }

  static int ContextSize(const CkMethodSetup& setup, uint32_t* size) {
    // A count of 0 gets through SetParams and is turned away here, before a context is sized.
    if (!IsUsable(EffectiveBits(setup))) return CkMethodStatus::kMissingParameter;
    return CkContextSizeOf<CkCbcMethodContext<kBlock, Key>, 296>(setup, size);
  }

  static int SetUp(Key& key, const CkMethodSetup& setup, CkDirection) {
    return CkRc2ExpandKey(key, *static_cast<const CkBytes*>(setup.key), EffectiveBits(setup));
  }

  static CkBlockOperation<Key> Operation(const Key&, CkDirection direction) {
    return direction == CkDirection::Encrypt ? CkRc2EncryptBlock : CkRc2DecryptBlock;
  }
};

int SetParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  const auto* params = static_cast<const CkRc2Params*>(value);
  if (!params || params->effectiveBits > kMaxEffectiveBits) return CkStatus::kBadParameter;
  return CkBindIvRecord(descriptor, algorithm, *params);
}

constexpr CkAlgorithmClass kClass = {SetParams, CkMakeBlockCipher<8, Rc2::IvOf>};
constexpr CkAlgorithmDescriptor kDescriptor = {&kClass};

}  // namespace

constinit const CkMethodPair kCkRc2CbcMethods = CkCbcMethods<Rc2>(kDescriptor, kCkKeyBytes);

int CkParamRc2Cbc(const void** descriptor) { return CkDescribe(kDescriptor, descriptor); }

int CkRc2ExpandKey(CkRc2Key& key, CkBytes bytes, uint32_t effectiveBits) {
  if (bytes.empty() || bytes.length > kMaxKeyLength || !IsUsable(effectiveBits))
    return CkMethodStatus::kMissingParameter;
  CkWiped<std::array<uint8_t, kMaxKeyLength>> work;
  std::ranges::copy(bytes, work.begin());
  // Each new byte depends on the one before it and the one a key length back. An empty key would
  // have neither, hence the check above.
  for (size_t i = bytes.length; i < work.size(); ++i) work[i] = kPiTable[(work[i - 1] + work[i - bytes.length]) % 256];

  // From here on, everything depends on the last effectiveBits bits alone.
  const uint32_t effectiveBytes = (effectiveBits + 7) / 8;
  const size_t first = work.size() - effectiveBytes;
  // The shift binds tighter than the AND, so this keeps the low bits of the first effective byte.
  // For 63 bits, effectiveBytes is 8, `first` is 120 and the mask is 255 >> 1 = 127. For 1024 bits
  // the mask is 255 and the loop below has nothing to do.
  work[first] = kPiTable[work[first] & 255 >> (8 * effectiveBytes - effectiveBits)];
  // Has to run downwards: each byte is made from two higher ones that are already final. The first
  // one written reads work[127] as its far operand.
  for (size_t i = first; i-- > 0;) work[i] = kPiTable[work[i + 1] ^ work[i + effectiveBytes]];

  for (size_t i = 0; i < key.size(); ++i) key[i] = WordAt(work.data(), i);
  return CkMethodStatus::kOk;
}

int CkRc2EncryptBlock(const CkRc2Key& key, uint8_t* out, const uint8_t* in) {
  Words r = Load(in);
  for (size_t round = 0; round < kRounds; ++round) {
    // The words change in place, so each one is mixed with the new values of those before it. The
    // cast drops the carry, so that the rotation works on exactly 16 bits.
    for (size_t i = 0; i < 4; ++i)
      r[i] = std::rotl(static_cast<uint16_t>(r[i] + MixTerm(key, round, r, i)), kRotations[i]);
    if (!MashesAfter(round)) continue;
    for (size_t i = 0; i < 4; ++i) r[i] += MashTerm(key, r, i);
  }
  Store(out, r);
  return CkMethodStatus::kOk;
}

int CkRc2DecryptBlock(const CkRc2Key& key, uint8_t* out, const uint8_t* in) {
  Words r = Load(in);
  for (size_t round = kRounds; round-- > 0;) {
    // Mashing came last in its round, so it is undone first. Both loops go from word 3 down to
    // word 0: when word i is restored, the later words already have their old values and the
    // earlier ones still their new values, just as encryption saw them.
    if (MashesAfter(round)) {
      for (size_t i = 4; i-- > 0;) r[i] -= MashTerm(key, r, i);
    }
    for (size_t i = 4; i-- > 0;)
      r[i] = static_cast<uint16_t>(std::rotr(r[i], kRotations[i]) - MixTerm(key, round, r, i));
  }
  Store(out, r);
  return CkMethodStatus::kOk;
}
