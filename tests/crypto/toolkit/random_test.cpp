// Where no standard gives the output, it was computed by a separate model of the generators.
#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/random/md5_generator.h"
#include "crypto/toolkit/random/sha1_generator.h"

namespace Testing {
namespace {

const Bytes kStandardKey = FromHex("bd029bbe7f51960bcf9edb2b61f06f0feb5a38b6");

class Generator {
 public:
  // Begins at once, so that Seed and Draw can be called straight away. Without parameters there is
  // neither q nor an extra seed.
  explicit Generator(const CkRandomSha1Params* params = nullptr)
      : algorithm_(MakeAlgorithm(CkParamRandomSha1, params)) {
    EXPECT_EQ(CkRandomBegin(Get(), kCkRandomMethods, nullptr), 0);
  }

  CkAlgorithm* Get() const { return algorithm_.Get(); }

  void Seed(std::string_view text) const {
    EXPECT_EQ(CkRandomSeed(Get(), FromText(text).data(), text.size(), nullptr), 0);
  }

  // Gives two hex digits for each octet, so Draw(25) is compared with 50 digits.
  std::string Draw(uint32_t length) const {
    Bytes bytes(length);
    EXPECT_EQ(CkRandomFill(Get(), bytes.data(), length, nullptr), 0);
    return ToHex(bytes);
  }

 private:
  CkAlgorithmHolder algorithm_;
};

TEST(Sha1Generator, GivesTheExamplesOfFips186) {
  // Without a seed V is zero, so the extra seed is the standard's XKEY.
  const CkRandomSha1Params params = {.q = {}, .extraSeed = CkBytesOf(kStandardKey)};
  EXPECT_EQ(Generator(&params).Draw(40),
            "2070b3223dba372fde1c0ffc7b2e3b498b2606143c6c18bacb0f6c55babb13788e20d737a3275116");

  CkSha1Context context;
  Bytes k(20);
  // The starting state is an argument because FIPS 186 uses another one for k: the five words of
  // SHA-1's usual state, moved round by one.
  CkFips186G(context, FromHex("efcdab8998badcfe10325476c3d2e1f067452301").data(),
             CkBytesOf(FromHex("687a66d90648f993867e121f4ddf9ddb01205584")), k.data());
  // The example reduces G modulo q; this is its k plus its q.
  EXPECT_EQ(ToHex(k), "fd00cee387e139fdea1da3fd07685fbab979711e");
}

TEST(Sha1Generator, SeedsAccumulateAndBeginForgetsThem) {
  const Generator generator;
  generator.Seed("one");
  generator.Seed("two");
  // 25 octets end inside the second block of 20, so the next draw also fixes what becomes of the
  // rest of that block.
  EXPECT_EQ(generator.Draw(25), "a26f3a76a48776bb641b81198e18fedfea5ef5b39b5806eb6e");
  EXPECT_EQ(generator.Draw(25), "ccaa5772d606dd79fc9253aa2ddafafd1f39448c2c77478723");
  generator.Seed("three");
  EXPECT_EQ(generator.Draw(20), "7b53c7308d1f7ed902befb8b2ee1ae27a3e4355e");

  // A second Begin on the same algorithm must drop the three seeds, and what was drawn after them,
  // without a new object being made.
  ASSERT_EQ(CkRandomBegin(generator.Get(), kCkRandomMethods, nullptr), 0);
  EXPECT_EQ(generator.Draw(20), "92b404e556588ced6c1acd4ebf053f6809f73a93");
}

TEST(Sha1Generator, MixesVIntoTheExtraSeedAtEveryRequest) {
  // 64 octets is the longest extra seed accepted; a test below has 65 refused.
  const Bytes extra(64, 0xFF);
  const CkRandomSha1Params params = {.q = {}, .extraSeed = CkBytesOf(extra)};
  const Generator generator(&params);
  generator.Seed("one");
  // A request for nothing must succeed, and whatever it does to the state shows in the two draws
  // after it.
  EXPECT_EQ(generator.Draw(0), "");
  EXPECT_EQ(generator.Draw(30), "7b5a5b458a7dfe828a3f1cb541980106c6f5dfd8225cf58b0befda9d5d21");
  EXPECT_EQ(generator.Draw(20), "1be58f1b6840739d13dc30989b9413bdeddeec9d");
}

TEST(Sha1Generator, ReducesIntoOneToQMinusOne) {
  const Bytes q = FromHex("b5afd2f93246b1efcd1f3a7c240c1e9e21a3630b");
  const CkRandomSha1Params params = {CkBytesOf(q), CkBytesOf(kStandardKey)};
  // With q the whole request is one big-endian number, reduced and then filled with zeros on the
  // left. Hence 40 octets are 20 zeros and a number below q, not two numbers.
  EXPECT_EQ(Generator(&params).Draw(40), std::string(40, '0') + "7577f78399e90c3acf5821db8abc6ef06f0bd429");

  const uint8_t two[] = {2}, one[] = {1};
  // The range 1 to q - 1 holds just the number 1 when q is 2, so three octets must be 000001. For
  // q = 1 it is empty, and the draw fails rather than give a number outside it.
  const CkRandomSha1Params narrowest = {CkBytesOf(two), {}}, empty = {CkBytesOf(one), {}};
  EXPECT_EQ(Generator(&narrowest).Draw(3), "000001");
  uint8_t byte;
  EXPECT_EQ(CkRandomFill(Generator(&empty).Get(), &byte, 1, nullptr), kBadData);
}

TEST(Sha1Generator, RefusesAnExtraSeedOfTheWrongLength) {
  const Bytes extra(65);
  CkAlgorithmHolder algorithm;
  ASSERT_EQ(CkAlgorithmCreate(algorithm.Put()), 0);
  // Lengths on the wrong side of the limits 20 and 64. Length 0 is not among them, since it means
  // that there is no extra seed.
  for (const uint32_t length : {1, 19, 65}) {
    const CkRandomSha1Params params = {.q = {}, .extraSeed = {extra.data(), length}};
    EXPECT_EQ(CkAlgorithmSetParams(algorithm.Get(), CkParamRandomSha1, &params), kOutOfRange) << length;
  }
}

TEST(Sha1Generator, SurvivesFailedAllocations) {
  ExpectSurvivesFailedAllocations([] {
    const CkRandomSha1Params params = {CkBytesOf(kStandardKey), CkBytesOf(kStandardKey)};
    CkAlgorithmHolder random;
    uint8_t bytes[40];
    if (int status = CkAlgorithmCreate(random.Put())) return status;
    if (int status = CkAlgorithmSetParams(random.Get(), CkParamRandomSha1, &params)) return status;
    if (int status = CkRandomBegin(random.Get(), kCkRandomMethods, nullptr)) return status;
    // Begin runs twice so that the second has to replace the state left by the first, with its own
    // allocations failing as well.
    if (int status = CkRandomBegin(random.Get(), kCkRandomMethods, nullptr)) return status;
    return CkRandomFill(random.Get(), bytes, sizeof bytes, nullptr);
  });
}

TEST(Md5Generator, CountsByOneUntilItIsSeededAgain) {
  CkRandomMd5Context generator;
  Bytes bytes(32);
  CkRandomMd5Init(generator);
  CkRandomMd5Seed(generator, CkBytesOf(FromText("one")));
  // The cut at 7 lies inside the first digest of 16 octets, and the second request runs on into
  // the next. Both together must read as one stream.
  CkRandomMd5Generate(generator, bytes.data(), 7);
  CkRandomMd5Generate(generator, bytes.data() + 7, 18);
  // Only 25 of the 32 octets have been written so far, which is 50 digits.
  EXPECT_EQ(ToHex(bytes).substr(0, 50), "f9b4018028d097c99d5827f9fd8a65576822be0a759c164ab0");

  // Seven octets of the second digest are still unused here, so the expected text also settles
  // what a new seed does with them.
  CkRandomMd5Seed(generator, CkBytesOf(FromText("two")));
  CkRandomMd5Generate(generator, bytes.data(), 32);
  EXPECT_EQ(ToHex(bytes), "1589b866ed3404473124e13aee4d3d2307ea58ce6d0794f336e0cd502a3e729a");
}

}  // namespace
}  // namespace Testing
