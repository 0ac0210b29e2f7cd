/*
 * Exercises the Base64 codec and the splitting of a secret into shares, both through the toolkit's
 * general algorithm calls. The Base64 tests vary how input is cut up, malform the text and shrink
 * the output room. The SecretSharing fixture keeps one splitter and one begun random generator per
 * test: StartSplit sets the threshold, NextShare produces one share per call, and EndSplit closes
 * the split. Combine uses an object of its own, so it can run while a split is still open.
 */
#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/encoding/base64.h"
#include "crypto/toolkit/encoding/secret_sharing.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/random/sha1_generator.h"

namespace Testing {
namespace {

// A fresh codec for each call keeps a refused text from affecting the next one.
Outcome DecodeText(std::string_view text, size_t piece = SIZE_MAX) {
  const CkAlgorithmHolder codec = MakeAlgorithm(CkParamBase64);
  EXPECT_EQ(CkDecodeBegin(codec.Get()), 0);
  return Decode(codec.Get(), FromText(text), {piece});
}

TEST(Base64, ConvertsBothWaysHoweverItIsFed) {
  const std::pair<Bytes, const char*> vectors[] = {
      {{}, ""},
      {FromText("f"), "Zg=="},
      {FromText("fo"), "Zm8="},
      {FromText("foo"), "Zm9v"},
      {FromText("foob"), "Zm9vYg=="},
      {FromText("foobar"), "Zm9vYmFy"},
      {FromHex("00108310518720928b30d38f41149351559761969b71d79f8218a39259a7a29aabb2dbafc31cb3d35db7e39ebbf3dfbf"),
       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
  };
  const CkAlgorithmHolder codec = MakeAlgorithm(CkParamBase64);
  ASSERT_EQ(CkEncodeBegin(codec.Get()), 0);
  for (const auto& [bytes, text] : vectors) {
    // Neither 1 nor 5 is a multiple of the 3-byte or 4-character group, so groups are split
    // between calls and the codec must carry the remainder.
    for (const size_t piece : {SIZE_MAX, size_t{1}, size_t{5}}) {
      EXPECT_EQ(Encode(codec.Get(), bytes, {piece}).output, FromText(text));
      EXPECT_EQ(DecodeText(text, piece).status, 0);
      EXPECT_EQ(DecodeText(text, piece).output, bytes);
    }
  }
  // Whitespace is skipped even inside a group and between the two padding signs; what remains is
  // YWJjYQ==.
  EXPECT_EQ(DecodeText("\tYW JjYQ=\n=\r\n").output, FromText("abca"));
}

TEST(Base64, RefusesMalformedText) {
  using namespace std::string_view_literals;
  // An incomplete last group is a length error. Misplaced padding, text after padding and
  // characters outside the alphabet are data errors. 0xC1 would pass for 'A' if its top bit were
  // dropped, and the sv suffix keeps the trailing zero byte, which a plain C string would lose.
  const std::pair<std::string_view, int> cases[] = {{"YWI", kBadLength},   {"YWJjY", kBadLength},  {"Y=Jj", kBadData},
                                                    {"====", kBadData},    {"YWI=YWJj", kBadData}, {"YW-j", kBadData},
                                                    {"YW\xC1j", kBadData}, {"YWJj\0"sv, kBadData}};
  for (const auto& [text, status] : cases) EXPECT_EQ(DecodeText(text).status, status) << text;
}

TEST(Base64, WritesNothingBeyondTheRoomItIsGiven) {
  const CkAlgorithmHolder codec = MakeAlgorithm(CkParamBase64);
  const Bytes text = FromText("YWJjYWJj");
  Bytes out(3);
  uint32_t length = 0;
  ASSERT_EQ(CkEncodeBegin(codec.Get()), 0);
  // Three bytes encode to four characters, one more than the room.
  EXPECT_EQ(CkEncodeAdd(codec.Get(), out.data(), &length, 3, text.data(), 3), kOutputTooSmall);
  // 0xC0000000 / 3 * 4 is exactly 2^32, or 0 in 32 bits, which would seem to fit. The buffer holds
  // only 8 bytes, so the refusal has to come before any input is read.
  EXPECT_EQ(CkEncodeAdd(codec.Get(), out.data(), &length, 3, text.data(), 0xC0000000), kOutputTooSmall) << "wraps to 0";
  // A single byte makes no full group, so it is held back without output. Ending then needs four
  // characters for it and is refused.
  EXPECT_EQ(CkEncodeAdd(codec.Get(), out.data(), &length, 3, text.data(), 1), 0);
  EXPECT_EQ(CkEncodeEnd(codec.Get(), out.data(), &length, 3), kOutputTooSmall);
  EXPECT_EQ(out, Bytes(3));

  ASSERT_EQ(CkDecodeBegin(codec.Get()), 0);
  // Eight characters decode to six bytes. The end call is refused as well, since a whole group
  // gives three bytes and the room is two. Comparing all three bytes of out also catches a write
  // just past the stated room.
  EXPECT_EQ(CkDecodeAdd(codec.Get(), out.data(), &length, 2, text.data(), 8), kOutputTooSmall);
  EXPECT_EQ(CkDecodeEnd(codec.Get(), out.data(), &length, 2), kOutputTooSmall);
  EXPECT_EQ(out, Bytes(3));
}

class SecretSharing : public testing::Test {
 protected:
  // No seed is given, and googletest builds a new fixture for each test, so a test's first split
  // draws the same random bytes on every run. The fixed shares below rely on this.
  void SetUp() override { ASSERT_EQ(CkRandomBegin(random_.Get(), kCkRandomMethods, nullptr), 0); }

  int StartSplit(uint32_t threshold) {
    if (int status = CkAlgorithmCreate(splitter_.Put())) return status;
    if (int status = CkAlgorithmSetParams(splitter_.Get(), CkParamSecretSharing, &threshold)) return status;
    return CkEncryptBegin(splitter_.Get(), nullptr, nullptr, nullptr);
  }

  // The secret is taken by reference because the splitter also checks its address; a by-value
  // parameter would break the second share. A share is one byte longer than the secret, the extra
  // last byte being its number. With length starting at 0, a failure that leaves it alone yields
  // an empty share.
  Outcome NextShare(const Bytes& secret) {
    Outcome share = {0, Bytes(secret.size() + 1)};
    uint32_t length = 0;
    share.status = CkEncryptAdd(splitter_.Get(), share.output.data(), &length, share.output.size(), secret.data(),
                                secret.size(), random_.Get(), nullptr);
    share.output.resize(length);
    return share;
  }

  int EndSplit() { return Encrypt(splitter_.Get(), {}).status; }

  std::vector<Bytes> Split(uint32_t threshold, size_t count, const Bytes& secret) {
    EXPECT_EQ(StartSplit(threshold), 0);
    std::vector<Bytes> shares(count);
    for (Bytes& share : shares) share = NextShare(secret).output;
    return shares;
  }

  // Shares are only collected by the add calls, hence the null output and zero room; the secret
  // comes out at the end. The first failure skips the remaining shares and is the status returned.
  static Outcome Combine(uint32_t threshold, const std::vector<Bytes>& shares) {
    CkAlgorithmHolder combiner;
    int status = CkAlgorithmCreate(combiner.Put());
    if (status == 0) status = CkAlgorithmSetParams(combiner.Get(), CkParamSecretSharing, &threshold);
    if (status == 0) status = CkDecryptBegin(combiner.Get(), nullptr, nullptr, nullptr);
    for (const Bytes& share : shares) {
      if (status == 0)
        status = CkDecryptAdd(combiner.Get(), nullptr, nullptr, 0, share.data(), share.size(), nullptr, nullptr);
    }
    return status == 0 ? Decrypt(combiner.Get(), {}) : Outcome{status, {}};
  }

  const Bytes secret_ = FromText("the key");
  const CkAlgorithmHolder random_ = MakeAlgorithm(CkParamRandomSha1);
  CkAlgorithmHolder splitter_;
};

// Stored shares depend on the field and the layout. These were computed separately, from the unseeded generator.
TEST_F(SecretSharing, AnyThreeOfFiveSharesRecombine) {
  // Seven secret bytes plus the share number, 01 to 05, in the last byte.
  const std::vector<Bytes> shares = {FromHex("52896b411de6c301"), FromHex("a7d3b4b6dbc70e02"),
                                     FromHex("8132bad7ad44b403"), FromHex("898ec95c7be2ef04"),
                                     FromHex("af6fc73d0d615505")};
  EXPECT_EQ(Split(3, 5, secret_), shares);
  EXPECT_EQ(EndSplit(), 0);
  // Of the 125 ordered triples, 60 have three different shares and must combine in any order. The
  // other 65 repeat a share and must be refused with no output.
  for (const Bytes& a : shares) {
    for (const Bytes& b : shares) {
      for (const Bytes& c : shares) {
        const bool distinct = a != b && b != c && a != c;
        const Outcome combined = Combine(3, {a, b, c});
        EXPECT_EQ(combined.status, distinct ? 0 : kBadData);
        EXPECT_EQ(combined.output, distinct ? secret_ : Bytes());
      }
    }
  }
}

TEST_F(SecretSharing, ThresholdAndShareCountStayWithinTheField) {
  // The accepted thresholds run from 2 to 255.
  EXPECT_EQ(StartSplit(1), kOutOfRange);
  EXPECT_EQ(StartSplit(256), kOutOfRange);
  const Bytes secret = {0x42};
  const std::vector<Bytes> shares = Split(255, 255, secret);
  // The share number is one byte and starts at 1, so after 255 shares there is no number left for
  // another.
  EXPECT_EQ(NextShare(secret).status, kBadShareCount);
  EXPECT_EQ(Combine(255, shares).output, secret);
}

TEST_F(SecretSharing, SplittingChecksItsArguments) {
  ASSERT_EQ(StartSplit(3), 0);
  uint8_t out[8];
  uint32_t length = 0;
  const auto add = [&](uint32_t* outputLength, uint32_t room, uint32_t secretLength, CkAlgorithm* random) {
    return CkEncryptAdd(splitter_.Get(), out, outputLength, room, secret_.data(), secretLength, random, nullptr);
  };
  // An empty secret is reported ahead of the missing length pointer.
  EXPECT_EQ(add(nullptr, 8, 0, random_.Get()), kBadData);
  EXPECT_EQ(add(nullptr, 8, 7, random_.Get()), kNullArgument);
  EXPECT_EQ(add(&length, 8, 7, nullptr), kInvalidRandom);
  EXPECT_EQ(add(&length, 8, 7, MakeAlgorithm(CkParamRandomSha1).Get()), kRandomNotBegun);
  // At threshold 3 there are two random coefficients per secret byte, and 2 * 0x80000001 is
  // 0x100000002, which is 2 in 32 bits. The refusal must precede any read, as the secret has only
  // seven bytes.
  EXPECT_EQ(add(&length, 8, 0x80000001, random_.Get()), kNoMemory) << "the size of the coefficients wraps";
  EXPECT_EQ(add(&length, 7, 7, random_.Get()), kOutputTooSmall);
  EXPECT_EQ(add(&length, 8, 7, random_.Get()), 0);
  // Once the first share is out, the later ones must use the same secret. A different length is
  // refused, and so is an equal copy at another address; secret_ itself is still accepted.
  EXPECT_EQ(add(&length, 8, 6, random_.Get()), kBadData);
  EXPECT_EQ(NextShare(Bytes(secret_)).status, kBadData);
  EXPECT_EQ(NextShare(secret_).status, 0);
  // Two shares were produced, one fewer than the threshold, so the split cannot be closed.
  EXPECT_EQ(EndSplit(), kBadShareCount);
}

TEST_F(SecretSharing, CombiningNeedsTheThresholdAndIgnoresTheRest) {
  const std::vector<Bytes> shares = Split(3, 3, secret_);
  EXPECT_EQ(Combine(3, {shares[0], shares[1]}).status, kTooFewShares);
  // The first share fixes the length at 8 bytes, so one of 3 bytes does not match.
  EXPECT_EQ(Combine(3, {shares[0], Bytes(3, 9)}).status, kBadLength);
  EXPECT_EQ(Combine(3, {shares[0], {}}).status, kBadData);
  // The malformed fourth share does no harm because the threshold was already met.
  EXPECT_EQ(Combine(3, {shares[0], shares[1], shares[2], Bytes(3, 9)}).output, secret_);
}

TEST_F(SecretSharing, SurvivesFailedAllocations) {
  ExpectSurvivesFailedAllocations([&] {
    int status = StartSplit(2);
    const Outcome first = status == 0 ? NextShare(secret_) : Outcome{status, {}};
    status = first.status == 0 ? Combine(2, {first.output, NextShare(secret_).output}).status : first.status;
    // The splitter is a fixture member and outlives the lambda, so it is emptied by hand to keep
    // nothing from one run to the next.
    splitter_ = {};
    return status;
  });
}

}  // namespace
}  // namespace Testing
