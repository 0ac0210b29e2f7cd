/*
 * Drives algorithm and key objects through proper use and misuse and compares the statuses. An
 * algorithm is bound to parameters once, a Begin call walks a null-terminated list of method
 * records for one that accepts the key, and adding and ending then work on that method. Errors are
 * ranked: a bad object comes first, then a missing binding, then the wrong family, then a missing
 * Begin. The later tests put made-up records in the list to watch how the search treats refusals
 * and names providers.
 */
#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/cipher/rc4.h"
#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/core/key.h"
#include "crypto/toolkit/core/key_bytes.h"
#include "crypto/toolkit/core/method_tuning.h"
#include "crypto/toolkit/core/provider.h"
#include "crypto/toolkit/digest/md5.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/digest/sha256.h"
#include "crypto/toolkit/encoding/base64.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/random/sha1_generator.h"

namespace Testing {
namespace {

// Holds 32 octets, so the fixed keys of 16, 24 and 32 octets can all be read from its start.
const Bytes kMaterial = FromText("0123456789abcdefghijklmnopqrstuv");

// What the digest, random, encrypt, decrypt, encode and decode families answer, in this order.
using Answers = std::vector<int>;

Answers AnswersToAdd(CkAlgorithm* algorithm) {
  return {Digest(algorithm, {1}).status,  CkRandomSeed(algorithm, kMaterial.data(), 1, nullptr),
          Encrypt(algorithm, {1}).status, Decrypt(algorithm, {1}).status,
          Encode(algorithm, {1}).status,  Decode(algorithm, {1}).status};
}

Answers AnswersToEnd(CkAlgorithm* algorithm) {
  return {Digest(algorithm, {}).status,  CkRandomFill(algorithm, nullptr, 0, nullptr),
          Encrypt(algorithm, {}).status, Decrypt(algorithm, {}).status,
          Encode(algorithm, {}).status,  Decode(algorithm, {}).status};
}

// The null method lists make the families that search one fail with kNoMethod, while the codecs
// take no list and really begin.
Answers AnswersToBegin(CkAlgorithm* algorithm) {
  return {CkDigestBegin(algorithm, nullptr, nullptr, nullptr),
          CkRandomBegin(algorithm, nullptr, nullptr),
          CkEncryptBegin(algorithm, nullptr, nullptr, nullptr),
          CkDecryptBegin(algorithm, nullptr, nullptr, nullptr),
          CkEncodeBegin(algorithm),
          CkDecodeBegin(algorithm)};
}

TEST(Algorithm, EveryCallChecksTheObjectItsBindingAndItsState) {
  CkAlgorithm unbound, destroyed;
  // A cleared self pointer makes the object invalid, so it must answer just as a null pointer
  // does.
  destroyed.self = nullptr;
  const CkAlgorithmHolder digest = MakeAlgorithm(CkParamSha1), random = MakeAlgorithm(CkParamRandomSha1);
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4), codec = MakeAlgorithm(CkParamBase64);
  const Answers invalid = {kInvalidAlgorithm, kInvalidRandom,    kInvalidAlgorithm,
                           kInvalidAlgorithm, kInvalidAlgorithm, kInvalidAlgorithm};
  const std::tuple<CkAlgorithm*, Answers, Answers> cases[] = {
      {nullptr, invalid, invalid},
      {&destroyed, invalid, invalid},
      {&unbound, Answers(6, kNotBound), Answers(6, kNotBound)},
      {digest.Get(),
       {kNotBegun, kWrongKind, kWrongKind, kWrongKind, kWrongKind, kWrongKind},
       {kNoMethod, kWrongKind, kWrongKind, kWrongKind, kWrongKind, kWrongKind}},
      {random.Get(),
       {kWrongKind, kRandomNotBegun, kWrongKind, kWrongKind, kWrongKind, kWrongKind},
       {kWrongKind, kNoMethod, kWrongKind, kWrongKind, kWrongKind, kWrongKind}},
      {cipher.Get(),
       {kWrongKind, kWrongKind, kNotBegun, kNotBegun, kWrongKind, kWrongKind},
       {kWrongKind, kWrongKind, kNoMethod, kNoMethod, kWrongKind, kWrongKind}},
      {codec.Get(),
       {kWrongKind, kWrongKind, kWrongKind, kWrongKind, kNotBegun, kNotBegun},
       {kWrongKind, kWrongKind, kWrongKind, kWrongKind, 0, 0}},
  };
  for (const auto& [algorithm, beforeBegin, toBegin] : cases) {
    // Adding and ending have to run before AnswersToBegin, because the codec's Begin succeeds and
    // would change the kNotBegun answers expected here.
    EXPECT_EQ(AnswersToAdd(algorithm), beforeBegin);
    EXPECT_EQ(AnswersToEnd(algorithm), beforeBegin);
    EXPECT_EQ(AnswersToBegin(algorithm), toBegin);
  }
}

TEST(Algorithm, ForeignObjectsAreRefusedAndNotFreed) {
  CkAlgorithm foreign;
  CkKey foreignKey;
  // Each object now carries the other type's tag, so the calls must refuse it although its other
  // fields are untouched.
  foreign.tag = CkKey::kTag;
  foreignKey.tag = CkAlgorithm::kTag;
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4);
  EXPECT_EQ(CkAlgorithmSetParams(&foreign, CkParamSha1, nullptr), kInvalidAlgorithm);
  EXPECT_EQ(CkKeySetData(&foreignKey, CkKeyFixed16, kMaterial.data()), kInvalidKey);
  EXPECT_EQ(CkEncryptBegin(cipher.Get(), &foreignKey, kCkEncryptMethods, nullptr), kInvalidKey);
  EXPECT_EQ(CkEncryptBegin(cipher.Get(), nullptr, kCkEncryptMethods, nullptr), kInvalidKey);
  ASSERT_EQ(CkEncryptBegin(cipher.Get(), MakeByteKey(kMaterial).Get(), kCkEncryptMethods, nullptr), 0);
  EXPECT_EQ(Encrypt(cipher.Get(), {1}, {.random = &foreign}).status, kInvalidRandom);

  CkAlgorithm* pointer = &foreign;
  // The object lives on the stack, so freeing it would be an error; the caller's pointer is
  // cleared even so.
  CkAlgorithmDestroy(&pointer);
  EXPECT_EQ(pointer, nullptr);
}

TEST(Algorithm, IsBoundOnceAndAFailedBindingDoesNotCount) {
  // Whichever of the four settings makes the AES binding run out of memory, the object must stay
  // unbound, so that the SHA-1 binding after it succeeds.
  for (int failing = 0; failing < 4; ++failing) {
    CkAlgorithm algorithm;
    const void* value = nullptr;
    EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkKeyBytes, nullptr), kWrongParamKind);
    {
      const AllocationWatch watch(failing);
      EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkParamAesCbc, kMaterial.data()), kNoMemory);
    }
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkParamAesCbc), kNotBound);
    EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkParamSha1, nullptr), 0);
    EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkParamSha1, nullptr), kAlreadyBound);
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkParamSha1), 0);
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkParamMd5), kParamsNotSupported);
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkKeyBytes), kWrongParamKind);
  }
}

TEST(Algorithm, AFailedBeginEndsTheEarlierRun) {
  const CkAlgorithmHolder digest = MakeAlgorithm(CkParamSha256);
  ASSERT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDigestMethods, nullptr), 0);
  // The decrypt list holds no digest record, so the search fails. The earlier run must be gone by
  // then, or the octet added next would go into a digest that the caller meant to replace.
  EXPECT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDecryptMethods, nullptr), kNoMethod);
  EXPECT_EQ(Digest(digest.Get(), {1}).status, kNotBegun);
}

TEST(Algorithm, NullBuffersAreRefused) {
  const CkAlgorithmHolder digest = MakeAlgorithm(CkParamMd5), cipher = MakeAlgorithm(CkParamRc4);
  const CkKeyHolder key = MakeByteKey(kMaterial);
  uint8_t out[16];
  uint32_t length = 0;
  ASSERT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDigestMethods, nullptr), 0);
  // Null with length zero is accepted for a plain digest, but not after a Begin with a key, as the
  // same call below shows.
  EXPECT_EQ(CkDigestAdd(digest.Get(), nullptr, 0, nullptr), 0);
  EXPECT_EQ(CkDigestAdd(digest.Get(), nullptr, 1, nullptr), kNullArgument);
  ASSERT_EQ(CkDigestBegin(digest.Get(), key.Get(), kCkDigestMethods, nullptr), 0);
  EXPECT_EQ(CkDigestAdd(digest.Get(), nullptr, 0, nullptr), kNullArgument);
  EXPECT_EQ(CkDigestEnd(digest.Get(), out, nullptr, 16, nullptr), kNullArgument);
  EXPECT_EQ(CkDigestEnd(digest.Get(), nullptr, &length, 16, nullptr), kOutputTooSmall);

  ASSERT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), kCkEncryptMethods, nullptr), 0);
  EXPECT_EQ(CkEncryptAdd(cipher.Get(), out, &length, 16, nullptr, 1, nullptr, nullptr), kNullArgument);
  EXPECT_EQ(CkEncryptEnd(cipher.Get(), out, nullptr, 16, nullptr, nullptr), kNullArgument);
}

TEST(Algorithm, TuningIsCheckedKeptAndAppended) {
  CkAlgorithm algorithm;
  const auto setLimits = [&](CkMethodLimits limits) {
    return CkAlgorithmSetParams(&algorithm, CkParamMethodLimits, &limits);
  };
  const auto setOptions = [&](CkMethodOptions options) {
    return CkAlgorithmSetParams(&algorithm, CkParamMethodOptions, &options);
  };
  EXPECT_EQ(setLimits({1, 1}), kNotBound);
  ASSERT_EQ(CkAlgorithmSetParams(&algorithm, CkParamSha1, nullptr), 0);

  const Bytes tooLong(1024);
  // Braced lists are evaluated from left to right, so the settings arrive in this order. The
  // refused {1, 4} must leave nothing behind: the limit read back later is still 512, which the
  // zero in {0, 3} does not clear either.
  EXPECT_EQ((Answers{setLimits({512, 2}), setLimits({0, 3}), setLimits({513, 0}), setLimits({1, 4})}),
            (Answers{0, 0, kOutOfRange, kOutOfRange}));
  // Data is appended across calls: "01" and then "5" make "015". The refused 1024 octets below add
  // nothing to it.
  EXPECT_EQ(setOptions({256, 1, {&kMaterial[0], 2}, 1}), 0);
  EXPECT_EQ(setOptions({256, 2, {&kMaterial[5], 1}, 0}), 0);
  EXPECT_EQ((Answers{setOptions({257, 0, {}, 0}), setOptions({0, 3, {}, 0}), setOptions({0, 0, {}, 3}),
                     setOptions({0, 0, CkBytesOf(tooLong), 0})}),
            Answers(4, kOutOfRange));
  const CkMethodTuning& tuning = algorithm.method->Tuning();
  EXPECT_EQ((std::array{tuning.limit, tuning.level, tuning.width, tuning.firstSwitch, tuning.secondSwitch}),
            (std::array{512u, 2u, 256u, 1u, 0u}));
  EXPECT_EQ(Bytes(tuning.data.begin(), tuning.data.end()), FromText("015"));
}

TEST(Key, ConvertsBetweenFormatsAndForgetsThemWithItsMaterial) {
  CkKey key;
  const void* value = nullptr;
  EXPECT_EQ(CkKeyGetData(&value, nullptr, CkKeyBytes), kInvalidKey);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkKeyBytes), kKeyEmpty);
  EXPECT_EQ(CkKeySetData(&key, CkParamSha1, kMaterial.data()), kWrongKind);

  ASSERT_EQ(CkKeySetData(&key, CkKeyFixed24, kMaterial.data()), 0);
  // The same call gave kWrongKind on the empty key; once material is held, the clash with its form
  // is reported first.
  EXPECT_EQ(CkKeySetData(&key, CkParamSha1, kMaterial.data()), kKeyHoldsOtherForm);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkParamSha1), kWrongKind);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkKeyFixed32), kKeyDataNotSupported);
  {
    const AllocationWatch watch(0);
    // A replacement that runs out of memory must leave the 24 octets already held in place, which
    // the reads below confirm.
    EXPECT_EQ(CkKeySetData(&key, CkKeyFixed32, kMaterial.data()), kNoMemory);
  }
  ASSERT_EQ(CkKeyGetData(&value, &key, CkKeyFixed24), 0);
  EXPECT_NE(value, kMaterial.data());
  EXPECT_EQ(CkMemCompare(value, kMaterial.data(), 24), 0);

  ASSERT_EQ(CkKeySetData(&key, CkKeyFixed32, kMaterial.data()), 0);
  // The 24-octet form was handed out before; had it been kept, it would now be served for material
  // it no longer matches.
  EXPECT_EQ(CkKeyGetData(&value, &key, CkKeyFixed24), kKeyDataNotSupported);
  ASSERT_EQ(CkKeyGetData(&value, &key, CkKeyBytes), 0);
  EXPECT_EQ(*static_cast<const CkBytes*>(value), CkBytesOf(kMaterial));
}

// An RC4 method whose init answers what the test says.
struct Refusing {
  // Static, because the captureless functions in the table have no other way to the test's values.
  // The status must not be zero when a search runs: an accepted record would be used with the null
  // entries below.
  static inline int status = 0;
  static inline int releases = 0;
  static constexpr CkCipherMethodTable kTable = {
      {CkContextSizeOf<int>, [](void*, const CkMethodSetup&) { return status; }, [](void*) { ++releases; }},
      nullptr,
      nullptr,
      nullptr,
      nullptr};

  // Borrows its algorithm from the encrypting RC4 record, so an encrypt search considers it at its
  // place in the list.
  static CkMethodRecord Record() { return {kCkRc4Methods[1].algorithm, CkDirection::Encrypt, &kCkKeyBytes, &kTable}; }
};

TEST(MethodSearch, TranslatesARefusalAndGoesOnUnlessItIsFatal) {
  const std::pair<int, int> translations[] = {
      {1, kStopped},          {2, kInternal},        {3, kMethodStatus3},  {4, kMethodStatus4},
      {5, kBadData},          {6, kBadLength},       {7, kBadModulus},     {8, kInternal},
      {9, kMissingParameter}, {10, kOutputTooSmall}, {11, kUnsupported},   {12, kBadKeyLength},
      {13, kWrongKeyForm},    {15, kOutOfRange},     {16, kNoMemory},      {17, kBadPublicExponent},
      {18, kMethodStatus18},  {19, kMethodStatus19}, {20, kMethodStatus20}};
  const CkMethodRecord refusing = Refusing::Record();
  // The record after the refusing one is for decryption, so the search finds no substitute and
  // must report the refusal itself, not kNoMethod.
  const CkMethodRecord* const alone[] = {&refusing, &kCkRc4Methods[0], nullptr};
  const CkMethodRecord* const withFallback[] = {&refusing, &kCkRc4Methods[1], nullptr};
  const CkKeyHolder key = MakeByteKey(FromHex("0102030405"));
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4);
  for (const auto& [method, toolkit] : translations) {
    Refusing::status = method;
    Refusing::releases = 0;
    // These three end the search at once; the other refusals in the table let the next record try.
    const bool fatal = toolkit == kNoMemory || toolkit == kStopped || toolkit == kMethodStatus18;
    EXPECT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), alone, nullptr), toolkit);
    EXPECT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), withFallback, nullptr), fatal ? toolkit : 0);
    // Encrypting two zero octets exposes the start of the RC4 keystream for this key, b239. After
    // a fatal answer no run exists, so the output is empty.
    EXPECT_EQ(ToHex(Encrypt(cipher.Get(), Bytes(2)).output), fatal ? "" : "b239");
    // One release per Begin: the context is released although its init failed.
    EXPECT_EQ(Refusing::releases, 2);
  }
}

TEST(MethodSearch, NamesTheProviderWhoseRecordWon) {
  // A record with nothing but a provider name marks the records before it in the list as that
  // provider's; those after it count as software here. Encryption picks the first record, hence
  // card, and decryption the last.
  const CkMethodRecord marker = {.providerName = "card"};
  const CkMethodRecord* const methods[] = {&kCkRc4Methods[1], &marker, &kCkRc4Methods[0], nullptr};
  const CkKeyHolder key = MakeByteKey(kMaterial);
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4);
  const auto provider = [&] {
    const void* name = nullptr;
    return CkAlgorithmGetParams(&name, cipher.Get(), CkParamProviderName) == 0 ? *static_cast<const CkBytes*>(name)
                                                                               : CkBytes{};
  };
  const uint8_t software[] = "software", card[] = "card";
  EXPECT_EQ(provider(), CkBytesOf(software));
  ASSERT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), methods, nullptr), 0);
  EXPECT_EQ(provider(), CkBytesOf(card));
  ASSERT_EQ(CkDecryptBegin(cipher.Get(), key.Get(), methods, nullptr), 0);
  EXPECT_EQ(provider(), CkBytesOf(software));
}

}  // namespace
}  // namespace Testing
