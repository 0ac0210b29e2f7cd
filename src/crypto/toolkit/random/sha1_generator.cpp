/*
 * Produces random bytes by the FIPS 186-2 method on top of the seed handling of the hash counter.
 * Seeds only gather in the counter's digest; the next request folds them into V, then makes
 * 20-byte chunks with CkFips186G and advances the key after each. With a q in the parameters, the
 * finished request is also reduced to a number below q. SetParams checks and stores the parameters
 * that CkRandomSha1Init later reads.
 */
#include "crypto/toolkit/random/sha1_generator.h"

#include "crypto/toolkit/bignum/bigint.h"
#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/random/hash_counter.h"

namespace {

constexpr uint32_t kContextSize = 576;

// Lives in raw context memory: Init constructs it in place, and Release must run the destructor
// for the members that own storage.
struct Generator {
  CkHashCounter<CkSha1> counter;
  CkBigInt q;
  CkBuffer extraSeed;
};

Generator& GeneratorOf(void* context) { return *static_cast<Generator*>(context); }

// The standard's XKEY: V itself, or the extra seed with V mixed in. Either keeps what a request does to it.
std::span<uint8_t> PrepareKey(Generator& generator) {
  auto& state = generator.counter.state;
  if (generator.extraSeed.empty()) return state;
  // SetParams admits no extra seed shorter than 20 bytes, so the index stays in range.
  for (size_t i = 0; i < state.size(); ++i) generator.extraSeed[i] ^= state[i];
  return generator.extraSeed;
}

// Replaces the number w by (w mod (q - 1)) + 1. Answers an arithmetic status.
int ReduceIntoRange(const CkBigInt& q, uint8_t* number, uint32_t length) {
  // With q = 11 and w = 25 the modulus is 10, so the result is 25 mod 10 + 1 = 6. The range is
  // thus 1 to 10, and 0 cannot occur.
  CkBigInt w, modulus, reduced;
  if (int status = CkBigIntFromBytes(number, length, w)) return status;
  if (int status = CkBigIntCopy(q, modulus)) return status;
  if (int status = CkBigIntSubWord(1, modulus)) return status;
  if (int status = CkBigIntMod(w, modulus, reduced)) return status;
  if (int status = CkBigIntAddWord(1, reduced)) return status;
  uint32_t written = 0;
  return CkBigIntToFixedBytes(reduced, length, length, written, number);
}

int CkRandomSha1Init(void* context, const CkMethodSetup& setup) {
  Generator& generator = *new (context) Generator;
  CkHashCounterInit(generator.counter);
  const auto* params = static_cast<const CkRandomSha1Params*>(setup.params);
  if (!params) return CkMethodStatus::kOk;

  if (!params->q.empty()) {
    if (int status = CkBigIntFromBytes(params->q.data, params->q.length, generator.q)) return CkBigIntMapError(status);
  }
  if (!params->extraSeed.empty()) {
    // The generator needs a copy of its own, as each request changes these bytes.
    if (!generator.extraSeed.Allocate(params->extraSeed.length)) return CkMethodStatus::kNoMemory;
    std::ranges::copy(params->extraSeed, generator.extraSeed.begin());
  }
  return CkMethodStatus::kOk;
}

void CkRandomSha1Release(void* context) { GeneratorOf(context).~Generator(); }

int Seed(void* context, CkBytes seed) {
  CkHashCounterSeed(GeneratorOf(context).counter, seed);
  return CkMethodStatus::kOk;
}

int CkRandomSha1Generate(void* context, uint8_t* output, uint32_t length) {
  Generator& generator = GeneratorOf(context);
  // Folding must come before CkFips186G, which uses the same digest context as its work area and
  // would destroy the gathered seeds. It happens even for a request of no bytes.
  CkHashCounterFoldSeeds(generator.counter);
  if (length == 0) return CkMethodStatus::kOk;

  const std::span<uint8_t> key = PrepareKey(generator);
  CkWiped<std::array<uint8_t, CkSha1::kLength>> chunk;
  // A request of 45 bytes takes three chunks and uses 5 bytes of the last. The key still advances
  // by the whole chunk plus 1, and since it refers to memory in the generator, the next request
  // goes on from there.
  for (size_t done = 0; done < length; done += chunk.size()) {
    CkFips186G(generator.counter.digest, nullptr, CkBytesOf(key), chunk.data());
    std::copy_n(chunk.begin(), std::min(chunk.size(), length - done), output + done);
    CkAddBigEndian(key, chunk, 1);
  }
  if (generator.q.used == 0) return CkMethodStatus::kOk;
  return CkBigIntMapError(ReduceIntoRange(generator.q, output, length));
}

int SetParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  if (!value) return CkBindNoParams(descriptor, algorithm, value);
  const auto& given = *static_cast<const CkRandomSha1Params*>(value);
  const uint32_t extra = given.extraSeed.length;
  // PrepareKey mixes 20 bytes of V into the extra seed, which sets the lower bound. CkFips186G
  // takes in one block of 64, which sets the upper.
  if (extra != 0 && (extra < CkSha1::kLength || extra > kCkHashBlock)) return CkStatus::kBadParameter;
  if (given.q.IsMissing() || given.extraSeed.IsMissing()) return CkStatus::kBadParameter;

  CkResourceList& resources = algorithm.resources;
  CkRandomSha1Params* params = resources.Clone(given);
  // The clone holds only pointers to the caller's bytes, hence the Keep calls for q and the extra
  // seed.
  if (!params || !resources.Keep(params->q) || !resources.Keep(params->extraSeed)) return CkStatus::kNoMemory;
  return algorithm.params.Put(&descriptor, params);
}

constexpr CkAlgorithmClass kClass = {SetParams, CkMakeMethodObject<CkRandomObject>};
constexpr CkAlgorithmDescriptor kDescriptor = {&kClass};
constexpr CkRandomMethodTable kTable = {
    {CkContextSizeOf<Generator, kContextSize>, CkRandomSha1Init, CkRandomSha1Release}, Seed, CkRandomSha1Generate};

}  // namespace

constinit const CkMethodRecord kCkRandomSha1Method = {.algorithm = &kDescriptor, .table = &kTable};

int CkParamRandomSha1(const void** descriptor) { return CkDescribe(kDescriptor, descriptor); }

// The compression is called directly, without the padding and length that SHA-1 appends, so the
// result is not the SHA-1 digest of c. For a null t the loop does not run, and the state set by
// CkSha1Init stands.
void CkFips186G(CkSha1Context& context, const uint8_t* t, CkBytes c, uint8_t* out) {
  constexpr uint32_t kWords = CkSha1::kLength / 4;
  CkSha1Init(context);
  for (size_t i = 0; t && i < kWords; ++i) context.state[i] = CkLoadBig32(t + 4 * i);
  CkMemCopy(context.buffer, c.data, std::min(c.length, kCkHashBlock));
  CkSha1Compress(context.state, context.buffer, 1);
  CkPackBigEndian32(out, context.state, kWords);
  CkSha1Init(context);
}
