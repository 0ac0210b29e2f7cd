/*
 * Implements AES on four 32-bit columns, the first byte of each lowest, with lookup tables that
 * are computed at compile time. Key expansion validates the length, builds the round keys,
 * rearranges them for decryption and enables the one block function that fits the schedule. Both
 * block functions run the same round code and differ only in their tables and row shift.
 */
#include "crypto/toolkit/cipher/aes_block.h"

#include <bit>

#include "crypto/toolkit/core/gf256.h"

namespace {

using Field = CkGf256<0x11B, 3>;
using SBox = std::array<uint8_t, 256>;
using State = std::array<uint32_t, 4>;

constexpr uint32_t kMaxKeyLength = 32;

// Each entry is the inverse in the field, put through the AES affine map. For x = 1 the inverse is
// 1, the rotations combine to 0x1F, and 0x1F ^ 0x63 gives 0x7C.
constexpr SBox kSBox = [] {
  SBox box{};
  for (unsigned x = 0; x < box.size(); ++x) {
    const uint8_t b = Field::Inverse(static_cast<uint8_t>(x));
    box[x] = b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^ std::rotl(b, 4) ^ 0x63;
  }
  return box;
}();

// The S-box is a permutation, so this fills every entry; entry 0x7C becomes 1.
constexpr SBox kInverseSBox = [] {
  SBox box{};
  for (unsigned x = 0; x < box.size(); ++x) box[kSBox[x]] = static_cast<uint8_t>(x);
  return box;
}();

// One direction of the cipher.
struct Rounds {
  SBox box;
  // What a byte in each row adds to its column once it is substituted and the column is mixed.
  uint32_t mixed[4][256];
  // Row r of a column comes from the column r * shift places further on.
  unsigned shift;
};

// mixColumn is the first column of the mixing matrix. The matrix is circulant, so the tables for
// the other rows are rotations of the first. For encryption and x = 1, the substituted byte 0x7C
// gives 0x847C7CF8 in row 0 and 0x7C7CF884 in row 1.
constexpr Rounds MakeRounds(const SBox& box, std::array<uint8_t, 4> mixColumn, unsigned shift) {
  Rounds rounds = {box, {}, shift};
  for (unsigned x = 0; x < box.size(); ++x) {
    uint32_t column = 0;
    for (int row = 0; row < 4; ++row) column |= uint32_t{Field::Multiply(box[x], mixColumn[row])} << (8 * row);
    for (int row = 0; row < 4; ++row) rounds.mixed[row][x] = std::rotl(column, 8 * row);
  }
  return rounds;
}

constexpr Rounds kEncryption = MakeRounds(kSBox, {2, 1, 1, 3}, 1);
// Decryption shifts the rows the other way, and 3 * row equals -row modulo 4.
constexpr Rounds kDecryption = MakeRounds(kInverseSBox, {14, 9, 13, 11}, 3);

constexpr size_t ByteOf(uint32_t column, unsigned row) { return column >> (8 * row) & 0xFF; }

// Substitutes, shifts and mixes in one pass. The last round of AES does not mix columns, so it
// takes the bare box. When encrypting, row 2 of column 3 comes from column (3 + 2) % 4 = 1.
template <const Rounds& kRounds, bool kLast>
[[gnu::always_inline]] inline uint32_t NextColumn(const State& state, size_t column, const uint32_t* roundKey) {
  uint32_t next = roundKey[column];
#pragma GCC unroll 4
  for (unsigned row = 0; row < 4; ++row) {
    const size_t byte = ByteOf(state[(column + row * kRounds.shift) % 4], row);
    next ^= kLast ? uint32_t{kRounds.box[byte]} << (8 * row) : kRounds.mixed[row][byte];
  }
  return next;
}

template <const Rounds& kRounds>
int Transform(const CkAesKey& key, uint8_t* out, const uint8_t* in) {
  const uint32_t* keys = key.roundKeys;
  // The whole block is loaded before anything is stored, so out may be in.
  State state = {CkLoadLittle32(in) ^ keys[0], CkLoadLittle32(in + 4) ^ keys[1], CkLoadLittle32(in + 8) ^ keys[2],
                 CkLoadLittle32(in + 12) ^ keys[3]};
#pragma GCC unroll 13
  for (size_t round = 1; round < 14; ++round) {
    // This leaves rounds - 1 mixing rounds: 9 or 11 after a break, 13 when the loop runs out for a
    // 14-round key.
    if ((round == 10 || round == 12) && round == key.rounds) break;
    // Each new column reads all four old ones, so they cannot be updated in place.
    const State before = state;
#pragma GCC unroll 4
    for (size_t column = 0; column < 4; ++column)
      state[column] = NextColumn<kRounds, false>(before, column, keys + 4 * round);
  }
  // Storing each column as it is finished keeps GCC from vectorising the last round, which would only slow it down.
  keys += 4 * key.rounds;
#pragma GCC unroll 4
  for (size_t column = 0; column < 4; ++column)
    CkStoreLittle32(out + 4 * column, NextColumn<kRounds, true>(state, column, keys));
  return CkMethodStatus::kOk;
}

uint32_t SubWord(uint32_t word) {
  uint32_t result = 0;
  for (unsigned row = 0; row < 4; ++row) result |= uint32_t{kSBox[ByteOf(word, row)]} << (8 * row);
  return result;
}

// The decryption tables substitute before they mix; going through the S-box first undoes that.
uint32_t InvMixColumn(uint32_t word) {
  uint32_t result = 0;
  for (unsigned row = 0; row < 4; ++row) result ^= kDecryption.mixed[row][kSBox[ByteOf(word, row)]];
  return result;
}

// Fills 44, 52 or 60 words for keys of 4, 6 or 8 words; the first keyWords must already be in
// place.
void ExpandRoundKeys(CkAesKey& key, uint32_t keyWords) {
  uint8_t roundConstant = 1;
  for (uint32_t i = keyWords; i < 4 * (key.rounds + 1); ++i) {
    uint32_t word = key.roundKeys[i - 1];
    if (i % keyWords == 0) {
      // With the first byte lowest, rotating right by 8 moves it to the end, and the round
      // constant lands on the first byte.
      word = SubWord(std::rotr(word, 8)) ^ roundConstant;
      roundConstant = Field::Multiply(roundConstant, 2);
    } else if (keyWords == 8 && i % keyWords == 4) {
      word = SubWord(word);
    }
    key.roundKeys[i] = key.roundKeys[i - keyWords] ^ word;
  }
}

// Into the schedule of the standard's equivalent inverse cipher.
void InvertRoundKeys(CkAesKey& key) {
  uint32_t* first = key.roundKeys;
  uint32_t* last = first + 4 * key.rounds;
  // The first and last round keys stay unmixed because no column mixing goes with them.
  std::transform(first + 4, last, first + 4, InvMixColumn);
  // Reverses the order of the round keys, not the words within them. With 11 keys, key 5 stays
  // where it is.
  for (; first < last; first += 4, last -= 4) std::swap_ranges(first, first + 4, last);
}

}  // namespace

int CkAesExpandKey(CkAesKey& key, CkBytes bytes, CkAesSchedule schedule) {
  // Checking this first keeps the rounding below from wrapping and the copy within roundKeys.
  if (bytes.length > kMaxKeyLength) return CkMethodStatus::kBadKeyLength;
  // 15 bytes count as 4 words, while 17 count as 5 and are rejected.
  const uint32_t keyWords = (bytes.length + 3) / 4;
  if (keyWords != 4 && keyWords != 6 && keyWords != 8) return CkMethodStatus::kBadKeyLength;

  // The copy below ORs bytes in, so the words must be zero beforehand.
  key = {keyWords + 6, bytes.length, {}, CkBlockUnsupported, CkBlockUnsupported};
  for (uint32_t i = 0; i < bytes.length; ++i) key.roundKeys[i / 4] |= uint32_t{bytes.data[i]} << (8 * (i % 4));
  ExpandRoundKeys(key, keyWords);
  if (schedule == CkAesSchedule::Decryption) InvertRoundKeys(key);

  if (bytes.length % 4 != 0) return CkMethodStatus::kOk;
  if (schedule == CkAesSchedule::Encryption) {
    key.encrypt = CkAesEncryptBlock;
  } else {
    key.decrypt = CkAesDecryptBlock;
  }
  return CkMethodStatus::kOk;
}

int CkAesEncryptBlock(const CkAesKey& key, uint8_t* out, const uint8_t* in) {
  return Transform<kEncryption>(key, out, in);
}

int CkAesDecryptBlock(const CkAesKey& key, uint8_t* out, const uint8_t* in) {
  return Transform<kDecryption>(key, out, in);
}

int CkBlockUnsupported(const CkAesKey&, uint8_t*, const uint8_t*) { return CkMethodStatus::kUnsupported; }
