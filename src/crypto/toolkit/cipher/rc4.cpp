/*
 * Provides RC4 as a method pair and lets a running stream be saved and resumed. Init builds the
 * permutation from the key, each Update XORs the next stretch of keystream into the data, and
 * Final clears `keyed`, after which Update refuses to run. All progress lives in CkRc4Context,
 * which Encode and Decode carry across as a whole.
 */
#include "crypto/toolkit/cipher/rc4.h"

#include <numeric>

#include "crypto/toolkit/core/cipher_object.h"
#include "crypto/toolkit/core/key_bytes.h"
#include "crypto/toolkit/core/state_encoding.h"

// The fields add up to 264 bytes before `i`, 272 before `permutation`, 1296 before `reserved` and
// 1304 in all. A different size would no longer match the state encoding.
static_assert(sizeof(CkRc4Context) == 1304);

namespace {

constexpr uint32_t kEntries = 256;
constexpr uint8_t kStateTag[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x03, 0x04};

CkBytes KeyOf(const CkMethodSetup& setup) { return *static_cast<const CkBytes*>(setup.key); }

int ContextSize(const CkMethodSetup& setup, uint32_t* size) {
  // CkRc4SetKey divides by the key length without a check, so an empty key must stop here.
  if (KeyOf(setup).empty() || KeyOf(setup).length > kEntries) return CkMethodStatus::kBadKeyLength;
  return CkContextSizeOf<CkRc4Context>(setup, size);
}

int Init(void* context, const CkMethodSetup& setup) {
  CkRc4SetKey(*static_cast<CkRc4Context*>(context), KeyOf(setup));
  return CkMethodStatus::kOk;
}

int Update(void* context, CkOutput output, CkBytes input, const CkProgress*) {
  auto& stream = *static_cast<CkRc4Context*>(context);
  // Both refusals come before any write, so the stream position is kept.
  if (output.maximum < input.length) return CkMethodStatus::kOutputTooSmall;
  if (!stream.keyed) return CkMethodStatus::kUnsupported;
  *output.length = input.length;
  CkRc4Crypt(stream, output.data, input);
  return CkMethodStatus::kOk;
}

int Final(void* context, CkOutput output) {
  *output.length = 0;
  // Reads and clears the flag in one step, so a second Final answers kUnsupported.
  const bool wasKeyed = std::exchange(static_cast<CkRc4Context*>(context)->keyed, 0);
  return wasKeyed ? CkMethodStatus::kOk : CkMethodStatus::kUnsupported;
}

int OutputSize(const void*, uint32_t* size, uint32_t inputLength) {
  *size = inputLength;
  return CkMethodStatus::kOk;
}

int BlockSize(const void*, uint32_t* size) {
  *size = 1;
  return CkMethodStatus::kOk;
}

// Accepts the ranges that CkRc4SetKey and CkRc4Crypt maintain: an index or entry of 255 passes,
// 256 does not.
bool IsSound(const CkRc4Context& context) {
  const auto isIndex = [](uint32_t value) { return value < kEntries; };
  return context.keyed <= 1 && isIndex(context.i) && isIndex(context.j) &&
         std::ranges::all_of(context.permutation, isIndex);
}

int Encode(CkAlgorithm* algorithm, CkBytes* encoding) {
  return CkEncodeState(algorithm, *CkAlgorithmDescriptorOf(CkParamRc4), CkMethodKind::Cipher, CkBytesOf(kStateTag),
                       encoding);
}

int Decode(CkAlgorithm* algorithm, const void*, const CkBytes* encoding, CkMethodList methods) {
  // Only a Begin creates the context, and it needs some key.
  static constexpr uint8_t kZeros[4] = {};
  const CkBytes placeholder = CkBytesOf(kZeros);
  CkKeyHolder key;
  if (int status = CkKeyCreate(key.Put())) return status;
  if (int status = CkKeySetData(key.Get(), CkKeyBytes, &placeholder)) return status;
  if (int status = CkAlgorithmSetParams(algorithm, CkParamRc4, nullptr)) return status;
  // Beginning an encryption serves for a decryption state too, since both directions use kTable.
  if (int status = CkEncryptBegin(algorithm, key.Get(), methods, nullptr)) return status;

  const int status = CkRestoreState(*algorithm, CkBytesOf(kStateTag), encoding, IsSound);
  // Nothing may ever be encrypted under the placeholder.
  if (status != CkStatus::kOk) algorithm->flags &= ~CkAlgorithmFlag::kBegun;
  return status;
}

constexpr CkAlgorithmClass kClass = {CkBindNoParams, CkMakeMethodObject<CkGenericCipher>};
constexpr CkAlgorithmDescriptor kDescriptor = {&kClass, Encode, Decode};
constexpr CkCipherMethodTable kTable = {{ContextSize, Init, nullptr}, Update, Final, OutputSize, BlockSize};

}  // namespace

// XOR with the same keystream undoes itself, so one table fills both places.
constinit const CkMethodPair kCkRc4Methods = CkMakeMethodPair(kDescriptor, kCkKeyBytes, kTable, kTable);

int CkParamRc4(const void** descriptor) { return CkDescribe(kDescriptor, descriptor); }

void CkRc4SetKey(CkRc4Context& context, CkBytes key) {
  context = {};
  context.keyed = 1;
  auto& entries = context.startingPermutation;
  std::iota(std::begin(entries), std::end(entries), uint8_t{0});
  for (uint32_t i = 0, j = 0; i < kEntries; ++i) {
    // A short key repeats: with 5 bytes, i = 7 uses byte 2.
    j = (j + entries[i] + key.data[i % key.length]) % kEntries;
    std::swap(entries[i], entries[j]);
  }
  // The byte-sized original stays as the key schedule left it; only this widened copy changes
  // while data is processed.
  std::ranges::copy(entries, context.permutation);
}

void CkRc4Crypt(CkRc4Context& context, uint8_t* out, CkBytes input) {
  uint32_t i = context.i;
  uint32_t j = context.j;
  auto& entries = context.permutation;
#pragma GCC unroll 4
  for (const uint8_t byte : input) {
    i = (i + 1) % kEntries;
    j = (j + entries[i]) % kEntries;
    std::swap(entries[i], entries[j]);
    *out++ = static_cast<uint8_t>(byte ^ entries[(entries[i] + entries[j]) % kEntries]);
  }
  // Storing the indexes lets the next call go on with the following keystream byte, so a message
  // may be split anywhere.
  context.i = i;
  context.j = j;
}
