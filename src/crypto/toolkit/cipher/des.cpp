/*
 * Encrypts and decrypts 8-byte blocks with DES and its three-key chain, and plugs the chain into
 * the shared CBC method tables. Key expansion carries the direction: it lays out round keys in
 * forward or reversed order, and RunPasses applies whatever schedules it gets with the same code.
 * A key must therefore be expanded for its direction before a block function uses it. Feistel does
 * its lookups in kSpTables, which is computed at compile time.
 */
#include "crypto/toolkit/cipher/des.h"

#include <bit>
#include <span>

#include "crypto/toolkit/cipher/block_cipher.h"
#include "crypto/toolkit/cipher/cbc_method.h"
#include "crypto/toolkit/core/key_bytes.h"

namespace {

// The standard's tables. Bits are numbered from 1, the most significant first.
// clang-format off
constexpr uint8_t kSBoxes[8][4][16] = {
    {{14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7},
     { 0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8},
     { 4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0},
     {15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13}},
    {{15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10},
     { 3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5},
     { 0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15},
     {13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9}},
    {{10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8},
     {13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1},
     {13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7},
     { 1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12}},
    {{ 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15},
     {13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9},
     {10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4},
     { 3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14}},
    {{ 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9},
     {14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6},
     { 4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14},
     {11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3}},
    {{12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11},
     {10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8},
     { 9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6},
     { 4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13}},
    {{ 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1},
     {13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6},
     { 1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2},
     { 6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12}},
    {{13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7},
     { 1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2},
     { 7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8},
     { 2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}},
};
// clang-format on
constexpr uint8_t kP[] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                          2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// The first 28 positions fill the left half of the key state, the other 28 the right half. No
// multiple of 8 occurs, which is how the parity bits drop out.
constexpr uint8_t kPc1[] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                            35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                            46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPc2[] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                            26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                            51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// These add up to 28, the width of a half, so both halves are back at their start after the last
// round.
constexpr uint8_t kKeyShifts[] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr unsigned kBoxes = 8;
constexpr uint32_t kSixBits = 63;

// Position 1 is the top bit of a value `width` bits wide, and the first position listed becomes
// the top bit of the result. With width 3 and positions {3, 1}, 0b100 gives 0b01.
constexpr uint64_t Permute(uint64_t value, unsigned width, std::span<const uint8_t> positions) {
  uint64_t result = 0;
  for (const uint8_t position : positions) result = result << 1 | (value >> (width - position) & 1);
  return result;
}

// Each S-box with the permutation P applied to its output.
constexpr auto kSpTables = [] {
  std::array<std::array<uint32_t, 64>, kBoxes> tables{};
  for (unsigned box = 0; box < kBoxes; ++box) {
    for (unsigned input = 0; input <= kSixBits; ++input) {
      // The outer two of the six bits choose the row, the middle four the column. For box 0 and
      // input 33 (0b100001) that is row 3, column 0, which holds 15; shifted to the top and sent
      // through P it becomes 0x00808202.
      const uint64_t output = kSBoxes[box][(input >> 4 & 2) | (input & 1)][input >> 1 & 15];
      tables[box][input] = static_cast<uint32_t>(Permute(output << (28 - 4 * box), 32, kP));
    }
  }
  return tables;
}();

// Where a box's six bits lie in its word of the round key, and in the half block as Feistel rotates it.
constexpr unsigned ShiftOfBox(unsigned box) { return (32 - 8 * (box / 2)) % 32; }

// Even boxes take their bits from the first word, odd boxes from the second, at shifts 0, 24, 16
// and 8. After P the boxes' outputs occupy separate bits, so the XOR merely gathers them.
uint32_t Feistel(uint32_t half, const CkDesKey::value_type& roundKey) {
  // The expansion's groups overlap only with their neighbours, so two rotations line them all up.
  const uint32_t inputs[] = {std::rotl(half, 5) ^ roundKey[0], std::rotl(half, 9) ^ roundKey[1]};
  uint32_t result = 0;
#pragma GCC unroll 8
  for (unsigned box = 0; box < kBoxes; ++box) result ^= kSpTables[box][inputs[box % 2] >> ShiftOfBox(box) & kSixBits];
  return result;
}

// The initial permutation is these exchanges of bits between the halves; the final one is the same, backwards.
struct Exchange {
  unsigned upperHalf;
  unsigned distance;
  uint32_t mask;

  // Swaps the bits under `mask` in one half with those `distance` places higher in the other. For
  // {0, 4, 0x0F0F0F0F}, halves 0xA0 and 0x05 become 0x50 and 0x0A. A second call restores both, so
  // running the list backwards undoes it.
  void Apply(uint32_t* halves) const {
    const uint32_t difference = (halves[upperHalf] >> distance ^ halves[1 - upperHalf]) & mask;
    halves[1 - upperHalf] ^= difference;
    halves[upperHalf] ^= difference << distance;
  }
};

constexpr Exchange kExchanges[] = {
    {0, 4, 0x0F0F0F0F}, {0, 16, 0x0000FFFF}, {1, 2, 0x33333333}, {1, 8, 0x00FF00FF}, {0, 1, 0x55555555}};

// Between two passes the final and the initial permutation cancel.
int RunPasses(std::span<const CkDesKey> passes, uint8_t* out, const uint8_t* in) {
  // The input is read in full before `out` is written, so both may be the same block.
  uint32_t halves[] = {CkLoadBig32(in), CkLoadBig32(in + 4)};
  for (const Exchange& exchange : kExchanges) exchange.Apply(halves);
  for (const CkDesKey& key : passes) {
    for (size_t round = 0; round < key.size(); round += 2) {
      halves[0] ^= Feistel(halves[1], key[round]);
      halves[1] ^= Feistel(halves[0], key[round + 1]);
    }
    // The rounds alternate halves in place instead of moving them. This swap gives the order that
    // the final permutation and the next pass expect; without it a reversed schedule would not
    // undo a pass.
    std::swap(halves[0], halves[1]);
  }
  for (size_t i = std::size(kExchanges); i-- > 0;) kExchanges[i].Apply(halves);
  CkPackBigEndian32(out, halves, 2);
  return CkMethodStatus::kOk;
}

struct DesEde3 {
  using Key = CkDesEde3Key;
  static constexpr uint32_t kBlock = 8;
  static constexpr auto ContextSize = CkContextSizeOf<CkCbcMethodContext<kBlock, Key>, 448>;
  static constexpr CkIvLocator IvOf = CkPlainIv;

  // Encryption runs encrypt, decrypt, encrypt with the first, second and third 8 key bytes;
  // decryption undoes that from the back, starting at byte 16. With three equal parts two passes
  // cancel and single DES remains. No length comes with the bytes, so the key format must supply
  // all 24.
  static int SetUp(Key& key, const CkMethodSetup& setup, CkDirection direction) {
    const auto* bytes = static_cast<const uint8_t*>(setup.key);
    if (direction == CkDirection::Encrypt) {
      CkDesExpandKey(key[0], bytes);
      CkDesExpandKeyDecrypt(key[1], bytes + 8);
      CkDesExpandKey(key[2], bytes + 16);
    } else {
      CkDesExpandKeyDecrypt(key[0], bytes + 16);
      CkDesExpandKey(key[1], bytes + 8);
      CkDesExpandKeyDecrypt(key[2], bytes);
    }
    return CkMethodStatus::kOk;
  }

  static CkBlockOperation<Key> Operation(const Key&, CkDirection) { return CkDesEde3Block; }
};

constexpr CkAlgorithmClass kClass = {CkBindIv<8>, CkMakeBlockCipher<8, DesEde3::IvOf>};
constexpr CkAlgorithmDescriptor kDescriptor = {&kClass};

}  // namespace

constinit const CkMethodPair kCkDesEde3CbcMethods = CkCbcMethods<DesEde3>(kDescriptor, kCkKeyFixed24);

int CkParamDesEde3Cbc(const void** descriptor) { return CkDescribe(kDescriptor, descriptor); }

void CkDesExpandKey(CkDesKey& key, const uint8_t* bytes) {
  constexpr uint64_t kTopOfHalves = uint64_t{1} << 55 | uint64_t{1} << 27;
  // The left half sits in bits 55 to 28, the right half in bits 27 to 0.
  uint64_t halves = Permute(uint64_t{CkLoadBig32(bytes)} << 32 | CkLoadBig32(bytes + 4), 64, kPc1);
  for (size_t round = 0; round < key.size(); ++round) {
    // Rotates both halves left at once. Their top bits are cleared before the shift, so that they
    // cannot spill into the neighbour, and return 27 places lower, at bits 28 and 0.
    for (int i = 0; i < kKeyShifts[round]; ++i) halves = (halves & ~kTopOfHalves) << 1 | (halves & kTopOfHalves) >> 27;
    const uint64_t bits = Permute(halves, 56, kPc2);
    // The groups below are ORed in, so an earlier schedule in `key` has to go first.
    key[round] = {};
    for (unsigned box = 0; box < kBoxes; ++box) {
      key[round][box % 2] |= static_cast<uint32_t>(bits >> (42 - 6 * box) & kSixBits) << ShiftOfBox(box);
    }
  }
}

// Taking the round keys in reverse undoes the rounds; the two words within each stay in place.
void CkDesExpandKeyDecrypt(CkDesKey& key, const uint8_t* bytes) {
  CkDesExpandKey(key, bytes);
  std::ranges::reverse(key);
}

int CkDesBlock(const CkDesKey& key, uint8_t* out, const uint8_t* in) { return RunPasses({&key, 1}, out, in); }

int CkDesEde3Block(const CkDesEde3Key& key, uint8_t* out, const uint8_t* in) { return RunPasses(key, out, in); }

int CkDesUnavailable() { return CkMethodStatus::kMissingParameter; }
