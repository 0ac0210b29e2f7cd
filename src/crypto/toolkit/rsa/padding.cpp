#include "crypto/toolkit/rsa/padding.h"

#include <algorithm>
#include <array>

#include "crypto/toolkit/bignum/status.h"
#include "crypto/toolkit/core/api.h"
#include "crypto/toolkit/digest/sha1.h"

namespace {

constexpr uint8_t kType1 = 1;
constexpr uint8_t kType2 = 2;
constexpr uint8_t kType1Filler = 0xFF;
constexpr size_t kTypeHeaderLength = 2;

// An OAEP block is 00, the masked seed, and the masked data: the label's hash, zeros, 01 and the message.
constexpr uint32_t kHashLength = CkSha1::kLength;
constexpr size_t kOaepDataStart = 1 + kHashLength;
constexpr size_t kOaepOverhead = kOaepDataStart + kHashLength + 1;
constexpr uint8_t kOaepSeparator = 1;

// Writes everything of a v1.5 block but the filler, whose place it gives.
int FrameMessage(uint8_t type, CkBytes message, CkRsaBlock block, std::span<uint8_t>* filler) {
  const size_t fixedLength = kTypeHeaderLength + 1 + message.length;
  if (fixedLength > block.size()) return CkStatus::kBadLength;
  *filler = block.subspan(kTypeHeaderLength, block.size() - fixedLength);
  block[0] = 0;
  block[1] = type;
  block[kTypeHeaderLength + filler->size()] = 0;
  std::ranges::copy(message, block.end() - message.length);
  return CkStatus::kOk;
}

struct Separator {
  uint32_t index = 0;
  uint32_t value = 0;
  uint32_t found = 0;
};

// The first octet from `start` that ends the padding. Whoever can tell where that is, or whether there is one, can
// decrypt by trial, so the scan visits every octet and takes no branch on any.
template <class Predicate>
Separator FindSeparator(CkBytes block, uint32_t start, Predicate endsPadding) {
  Separator separator;
  for (uint32_t i = start; i < block.length; ++i) {
    const uint32_t ends = endsPadding(block.data[i]);
    const uint32_t firstMask = 0 - (ends & ~separator.found);
    separator.index |= i & firstMask;
    separator.value |= block.data[i] & firstMask;
    separator.found |= ends;
  }
  return separator;
}

// `faults` has a bit set for every check that failed so far.
int TakeMessage(CkBytes block, Separator separator, uint32_t expectedValue, uint32_t faults, CkBytes* message) {
  const uint32_t failed = faults | (separator.found ^ 1) | (separator.value ^ expectedValue);
  if (failed != 0 || !block.Skip(uint64_t{separator.index} + 1)) return CkStatus::kBadData;
  *message = block;
  return CkStatus::kOk;
}

template <class Predicate>
int Unpad(uint8_t type, CkRsaBlock block, Predicate endsPadding, CkBytes* message) {
  CkBytes padded = CkBytesOf(block);
  uint8_t leading = 0;
  uint8_t blockType = 0;
  if (!padded.TakeByte(leading) || !padded.TakeByte(blockType)) return CkStatus::kBadData;
  const Separator separator = FindSeparator(padded, 0, endsPadding);
  return TakeMessage(padded, separator, 0, leading | (blockType ^ type), message);
}

int Mask(CkRsaBlock seed, CkRsaBlock target) {
  return CkMgf1(*static_cast<const CkDigestMethodTable*>(kCkSha1Method.table), CkBytesOf(seed), target);
}

std::array<uint8_t, kHashLength> HashOfLabel(CkBytes label) {
  CkWiped<CkSha1Context> context;
  std::array<uint8_t, kHashLength> hash;
  CkSha1Init(context);
  CkSha1Update(context, label);
  CkSha1Final(context, hash.data());
  return hash;
}

// One digest of MGF1, in a context that is left wiped.
int HashSeed(const CkDigestMethodTable& hash, CkBuffer& context, CkBytes seed, uint32_t counter, CkBuffer& digest) {
  uint8_t counterOctets[sizeof counter];
  CkStoreBig32(counterOctets, counter);
  uint32_t length = 0;
  int status = hash.init(context.data(), {});
  if (status == CkMethodStatus::kOk) status = hash.update(context.data(), seed);
  if (status == CkMethodStatus::kOk) status = hash.update(context.data(), CkBytesOf(counterOctets));
  if (status == CkMethodStatus::kOk) status = hash.final(context.data(), {digest.data(), &length, digest.size()});
  if (hash.release) hash.release(context.data());
  CkWipe(context.data(), context.size());
  return CkTranslateMethodStatus(status);
}

}  // namespace

int CkPkcs1PadType1(CkBytes message, CkRsaBlock block, const CkRsaPaddingAids&) {
  std::span<uint8_t> filler;
  CK_TRY(FrameMessage(kType1, message, block, &filler));
  std::ranges::fill(filler, kType1Filler);
  return CkStatus::kOk;
}

int CkPkcs1PadType2(CkBytes message, CkRsaBlock block, const CkRsaPaddingAids& aids) {
  std::span<uint8_t> filler;
  CK_TRY(FrameMessage(kType2, message, block, &filler));
  for (uint8_t& octet : filler) {
    do {
      CK_TRY(CkRandomFill(aids.random, &octet, 1, aids.progress));
    } while (octet == 0);
  }
  return CkStatus::kOk;
}

int CkPkcs1UnpadType1(CkRsaBlock block, const CkRsaPaddingAids&, CkBytes* message) {
  const auto endsPadding = [](uint8_t octet) { return octet != kType1Filler; };
  return Unpad(kType1, block, endsPadding, message);
}

int CkPkcs1UnpadType2(CkRsaBlock block, const CkRsaPaddingAids&, CkBytes* message) {
  const auto endsPadding = [](uint8_t octet) { return octet == 0; };
  return Unpad(kType2, block, endsPadding, message);
}

int CkOaepEncode(CkBytes message, CkRsaBlock block, const CkRsaPaddingAids& aids) {
  if (message.length + kOaepOverhead > block.size()) return CkStatus::kBadLength;
  const CkRsaBlock seed = block.subspan(1, kHashLength);
  const CkRsaBlock data = block.subspan(kOaepDataStart);
  std::ranges::fill(block, 0);
  CK_TRY(CkRandomFill(aids.random, seed.data(), kHashLength, aids.progress));
  std::ranges::copy(HashOfLabel(aids.label), data.begin());
  data[data.size() - message.length - 1] = kOaepSeparator;
  std::ranges::copy(message, data.end() - message.length);
  CK_TRY(Mask(seed, data));
  return Mask(data, seed);
}

int CkOaepDecode(CkRsaBlock block, const CkRsaPaddingAids& aids, CkBytes* message) {
  if (block.size() < kOaepOverhead) return CkStatus::kBadData;
  const CkRsaBlock seed = block.subspan(1, kHashLength);
  const CkRsaBlock data = block.subspan(kOaepDataStart);
  CK_TRY(Mask(data, seed));
  CK_TRY(Mask(seed, data));

  uint32_t faults = block[0];
  const auto labelHash = HashOfLabel(aids.label);
  for (uint32_t i = 0; i < kHashLength; ++i) faults |= data[i] ^ labelHash[i];
  const Separator separator = FindSeparator(CkBytesOf(data), kHashLength, [](uint8_t octet) { return octet != 0; });
  return TakeMessage(CkBytesOf(data), separator, kOaepSeparator, faults, message);
}

int CkMgf1(const CkDigestMethodTable& hash, CkBytes seed, std::span<uint8_t> target) {
  uint32_t contextSize = 0;
  CK_TRY(CkTranslateMethodStatus(hash.contextSize({}, &contextSize)));
  CkBuffer context, digest;
  if (!context.Allocate(contextSize) || !digest.Allocate(hash.outputLength)) return CkStatus::kNoMemory;
  for (size_t i = 0; i < target.size(); ++i) {
    const size_t offset = i % digest.size();
    if (offset == 0) CK_TRY(HashSeed(hash, context, seed, static_cast<uint32_t>(i / digest.size()), digest));
    target[i] ^= digest[offset];
  }
  return CkStatus::kOk;
}
