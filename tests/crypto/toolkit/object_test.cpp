#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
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
  destroyed.self = nullptr;
  const CkAlgorithmHolder digest = MakeAlgorithm(CkParamSha1), random = MakeAlgorithm(CkParamRandomSha1);
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4), codec = MakeAlgorithm(CkParamBase64);
  const Answers invalid = {516, 539, 516, 516, 516, 516};
  const std::tuple<CkAlgorithm*, Answers, Answers> cases[] = {
      {nullptr, invalid, invalid},
      {&destroyed, invalid, invalid},
      {&unbound, Answers(6, 515), Answers(6, 515)},
      {digest.Get(), {514, 517, 517, 517, 517, 517}, {545, 517, 517, 517, 517, 517}},
      {random.Get(), {517, 538, 517, 517, 517, 517}, {517, 545, 517, 517, 517, 517}},
      {cipher.Get(), {517, 517, 514, 514, 517, 517}, {517, 517, 545, 545, 517, 517}},
      {codec.Get(), {517, 517, 517, 517, 514, 514}, {517, 517, 517, 517, 0, 0}},
  };
  for (const auto& [algorithm, beforeBegin, toBegin] : cases) {
    EXPECT_EQ(AnswersToAdd(algorithm), beforeBegin);
    EXPECT_EQ(AnswersToEnd(algorithm), beforeBegin);
    EXPECT_EQ(AnswersToBegin(algorithm), toBegin);
  }
}

TEST(Algorithm, ForeignObjectsAreRefusedAndNotFreed) {
  CkAlgorithm foreign;
  CkKey foreignKey;
  foreign.tag = CkKey::kTag;
  foreignKey.tag = CkAlgorithm::kTag;
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4);
  EXPECT_EQ(CkAlgorithmSetParams(&foreign, CkParamSha1, nullptr), 516);
  EXPECT_EQ(CkKeySetData(&foreignKey, CkKeyFixed16, kMaterial.data()), 530);
  EXPECT_EQ(CkEncryptBegin(cipher.Get(), &foreignKey, kCkEncryptMethods, nullptr), 530);
  EXPECT_EQ(CkEncryptBegin(cipher.Get(), nullptr, kCkEncryptMethods, nullptr), 530);
  ASSERT_EQ(CkEncryptBegin(cipher.Get(), MakeByteKey(kMaterial).Get(), kCkEncryptMethods, nullptr), 0);
  EXPECT_EQ(Encrypt(cipher.Get(), {1}, {.random = &foreign}).status, 539);

  CkAlgorithm* pointer = &foreign;
  CkAlgorithmDestroy(&pointer);
  EXPECT_EQ(pointer, nullptr);
}

TEST(Algorithm, IsBoundOnceAndAFailedBindingDoesNotCount) {
  for (int failing = 0; failing < 4; ++failing) {
    CkAlgorithm algorithm;
    const void* value = nullptr;
    EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkKeyBytes, nullptr), 531);
    {
      const AllocationWatch watch(failing);
      EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkParamAesCbc, kMaterial.data()), 518);
    }
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkParamAesCbc), 515);
    EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkParamSha1, nullptr), 0);
    EXPECT_EQ(CkAlgorithmSetParams(&algorithm, CkParamSha1, nullptr), 512);
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkParamSha1), 0);
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkParamMd5), 541);
    EXPECT_EQ(CkAlgorithmGetParams(&value, &algorithm, CkKeyBytes), 531);
  }
}

TEST(Algorithm, AFailedBeginEndsTheEarlierRun) {
  const CkAlgorithmHolder digest = MakeAlgorithm(CkParamSha256);
  ASSERT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDigestMethods, nullptr), 0);
  EXPECT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDecryptMethods, nullptr), 545);
  EXPECT_EQ(Digest(digest.Get(), {1}).status, 514);
}

TEST(Algorithm, NullBuffersAreRefused) {
  const CkAlgorithmHolder digest = MakeAlgorithm(CkParamMd5), cipher = MakeAlgorithm(CkParamRc4);
  const CkKeyHolder key = MakeByteKey(kMaterial);
  uint8_t out[16];
  uint32_t length = 0;
  ASSERT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDigestMethods, nullptr), 0);
  EXPECT_EQ(CkDigestAdd(digest.Get(), nullptr, 0, nullptr), 0);
  EXPECT_EQ(CkDigestAdd(digest.Get(), nullptr, 1, nullptr), 548);
  ASSERT_EQ(CkDigestBegin(digest.Get(), key.Get(), kCkDigestMethods, nullptr), 0);
  EXPECT_EQ(CkDigestAdd(digest.Get(), nullptr, 0, nullptr), 548);
  EXPECT_EQ(CkDigestEnd(digest.Get(), out, nullptr, 16, nullptr), 548);
  EXPECT_EQ(CkDigestEnd(digest.Get(), nullptr, &length, 16, nullptr), 536);

  ASSERT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), kCkEncryptMethods, nullptr), 0);
  EXPECT_EQ(CkEncryptAdd(cipher.Get(), out, &length, 16, nullptr, 1, nullptr, nullptr), 548);
  EXPECT_EQ(CkEncryptEnd(cipher.Get(), out, nullptr, 16, nullptr, nullptr), 548);
}

TEST(Algorithm, TuningIsCheckedKeptAndAppended) {
  CkAlgorithm algorithm;
  const auto setLimits = [&](CkMethodLimits limits) {
    return CkAlgorithmSetParams(&algorithm, CkParamMethodLimits, &limits);
  };
  const auto setOptions = [&](CkMethodOptions options) {
    return CkAlgorithmSetParams(&algorithm, CkParamMethodOptions, &options);
  };
  EXPECT_EQ(setLimits({1, 1}), 515);
  ASSERT_EQ(CkAlgorithmSetParams(&algorithm, CkParamSha1, nullptr), 0);

  const Bytes tooLong(1024);
  EXPECT_EQ((Answers{setLimits({512, 2}), setLimits({0, 3}), setLimits({513, 0}), setLimits({1, 4})}),
            (Answers{0, 0, 513, 513}));
  EXPECT_EQ(setOptions({256, 1, {&kMaterial[0], 2}, 1}), 0);
  EXPECT_EQ(setOptions({256, 2, {&kMaterial[5], 1}, 0}), 0);
  EXPECT_EQ((Answers{setOptions({257, 0, {}, 0}), setOptions({0, 3, {}, 0}), setOptions({0, 0, {}, 3}),
                     setOptions({0, 0, CkBytesOf(tooLong), 0})}),
            Answers(4, 513));
  const CkMethodTuning& tuning = algorithm.method->Tuning();
  EXPECT_EQ((std::array{tuning.limit, tuning.level, tuning.width, tuning.firstSwitch, tuning.secondSwitch}),
            (std::array{512u, 2u, 256u, 1u, 0u}));
  EXPECT_EQ(Bytes(tuning.data.begin(), tuning.data.end()), FromText("015"));
}

TEST(Key, ConvertsBetweenFormatsAndForgetsThemWithItsMaterial) {
  CkKey key;
  const void* value = nullptr;
  EXPECT_EQ(CkKeyGetData(&value, nullptr, CkKeyBytes), 530);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkKeyBytes), 529);
  EXPECT_EQ(CkKeySetData(&key, CkParamSha1, kMaterial.data()), 517);

  ASSERT_EQ(CkKeySetData(&key, CkKeyFixed24, kMaterial.data()), 0);
  EXPECT_EQ(CkKeySetData(&key, CkParamSha1, kMaterial.data()), 526);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkParamSha1), 517);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkKeyFixed32), 542);
  {
    const AllocationWatch watch(0);
    EXPECT_EQ(CkKeySetData(&key, CkKeyFixed32, kMaterial.data()), 518);
  }
  ASSERT_EQ(CkKeyGetData(&value, &key, CkKeyFixed24), 0);
  EXPECT_NE(value, kMaterial.data());
  EXPECT_EQ(CkMemCompare(value, kMaterial.data(), 24), 0);

  ASSERT_EQ(CkKeySetData(&key, CkKeyFixed32, kMaterial.data()), 0);
  EXPECT_EQ(CkKeyGetData(&value, &key, CkKeyFixed24), 542);
  ASSERT_EQ(CkKeyGetData(&value, &key, CkKeyBytes), 0);
  EXPECT_EQ(*static_cast<const CkBytes*>(value), CkBytesOf(kMaterial));
}

// An RC4 method whose init answers what the test says.
struct Refusing {
  static inline int status = 0;
  static inline int releases = 0;
  static constexpr CkCipherMethodTable kTable = {
      {CkContextSizeOf<int>, [](void*, const CkMethodSetup&) { return status; }, [](void*) { ++releases; }},
      nullptr,
      nullptr,
      nullptr,
      nullptr};

  static CkMethodRecord Record() { return {kCkRc4Methods[1].algorithm, CkDirection::Encrypt, &kCkKeyBytes, &kTable}; }
};

TEST(MethodSearch, TranslatesARefusalAndGoesOnUnlessItIsFatal) {
  const std::pair<int, int> translations[] = {
      {1, 519},  {2, 520},  {3, 521},  {4, 522},  {5, 524},  {6, 525},  {7, 533},  {8, 520},  {9, 535}, {10, 536},
      {11, 534}, {12, 528}, {13, 527}, {15, 513}, {16, 518}, {17, 547}, {18, 523}, {19, 550}, {20, 551}};
  const CkMethodRecord refusing = Refusing::Record();
  const CkMethodRecord* const alone[] = {&refusing, &kCkRc4Methods[0], nullptr};
  const CkMethodRecord* const withFallback[] = {&refusing, &kCkRc4Methods[1], nullptr};
  const CkKeyHolder key = MakeByteKey(FromHex("0102030405"));
  const CkAlgorithmHolder cipher = MakeAlgorithm(CkParamRc4);
  for (const auto& [method, toolkit] : translations) {
    Refusing::status = method;
    Refusing::releases = 0;
    const bool fatal = toolkit == 518 || toolkit == 519 || toolkit == 523;
    EXPECT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), alone, nullptr), toolkit);
    EXPECT_EQ(CkEncryptBegin(cipher.Get(), key.Get(), withFallback, nullptr), fatal ? toolkit : 0);
    EXPECT_EQ(ToHex(Encrypt(cipher.Get(), Bytes(2)).output), fatal ? "" : "b239");
    EXPECT_EQ(Refusing::releases, 2);
  }
}

TEST(MethodSearch, NamesTheProviderWhoseRecordWon) {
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
