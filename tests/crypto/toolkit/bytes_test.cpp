/*
 * Checks the reader over a byte view: taking or skipping an exact count either succeeds and moves
 * the front, or fails and moves nothing, while TakeUpTo gives whatever is left. Counts above 32
 * bits make sure that none is cut down before it is compared.
 */
#include <gtest/gtest.h>

#include "crypto/support/toolkit_helpers.h"

namespace Testing {
namespace {

// A reader that fails a take tries another form from the same place, so a short input must leave the bytes as they
// were.
TEST(Bytes, TakesFromTheFrontOrLeavesTheBytesAsTheyWere) {
  const struct {
    const char* input;
    uint64_t count;
    bool fits;
    const char* taken;
    const char* left;
  } kCases[] = {
      {"010203", 3, true, "010203", ""},
      {"010203", 4, false, "", "010203"},
      {"010203", 0, true, "", "010203"},
      {"", 0, true, "", ""},
      {"", 1, false, "", ""},
      {"01", 0x100000001, false, "", "01"},  // 1 in 32 bits
  };
  for (const auto& test : kCases) {
    const Bytes input = FromHex(test.input);
    CkBytes rest = CkBytesOf(input);
    CkBytes taken;
    EXPECT_EQ(rest.Take(test.count, taken), test.fits) << test.input << " " << test.count;
    EXPECT_EQ(ToHex(taken), test.taken) << test.input << " " << test.count;
    EXPECT_EQ(ToHex(rest), test.left) << test.input << " " << test.count;

    // Skip starts from a fresh view, since Take has already moved the other one.
    CkBytes skipped = CkBytesOf(input);
    EXPECT_EQ(skipped.Skip(test.count), test.fits) << test.input << " " << test.count;
    EXPECT_EQ(ToHex(skipped), test.left) << test.input << " " << test.count;
  }
}

TEST(Bytes, TakesOneOctetWhileAnyRemains) {
  const Bytes input = FromHex("80");
  CkBytes rest = CkBytesOf(input);
  uint8_t octet = 0;
  EXPECT_TRUE(rest.TakeByte(octet));
  EXPECT_EQ(octet, 0x80);
  EXPECT_FALSE(rest.TakeByte(octet));
  // The failed take has to leave the earlier octet in place.
  EXPECT_EQ(octet, 0x80);
}

TEST(Bytes, TakesPiecesUpToWhatRemains) {
  const Bytes input = FromHex("010203");
  CkBytes rest = CkBytesOf(input);
  EXPECT_EQ(ToHex(rest.TakeUpTo(2)), "0102");
  // In 32 bits this count would be 0 and give nothing instead of the last byte.
  EXPECT_EQ(ToHex(rest.TakeUpTo(0x100000000)), "03");
  EXPECT_EQ(ToHex(rest.TakeUpTo(1)), "");
}

}  // namespace
}  // namespace Testing
