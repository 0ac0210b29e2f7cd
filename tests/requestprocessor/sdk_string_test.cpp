#include "requestprocessor/sdk_string.h"

#include <stdexcept>
#include <tuple>

#include <gtest/gtest.h>

namespace {

TEST(SdkString, ComparesAndSearchesWithAndWithoutCase) {
  EXPECT_LT(sdk_string("Abc"), sdk_string("abc"));
  EXPECT_EQ(sdk_string("debug").compare_no_case("DEBUG"), 0);
  EXPECT_TRUE(sdk_string::less_no_case()("abc", "ABD"));
  EXPECT_EQ(sdk_string("abc").compare_no_case(""), 1);
  EXPECT_EQ(sdk_string("abc").compare_no_case(nullptr), -3);
  EXPECT_TRUE(sdk_string("report.CRL").ends_with_no_case(".crl"));
  EXPECT_FALSE(sdk_string("a.crl.bak").ends_with_no_case(".crl"));
  EXPECT_TRUE(sdk_string("a.crl.bak").contains_no_case(".CRL"));
  EXPECT_FALSE(sdk_string("a.crl").starts_with_no_case(".CRL"));
}

TEST(SdkString, ConvertsTrimsAndClassifies) {
  EXPECT_TRUE(sdk_string(BSTR{}).empty());
  sdk_string text(L" \t\u00E4b c\r\n");
  text.trim();
  EXPECT_EQ(text.str(),
            "\xE4"
            "b c");
  text.assign("ab");
  text.append_upper_case_to(text);
  EXPECT_EQ(text.str(), "abAB");
  EXPECT_THROW(text.substring(5, 1), std::out_of_range);
  EXPECT_FALSE(text.reserve(sdk_string::npos));

  const std::pair<sdk_string, std::tuple<bool, bool, bool>> digitsSpacesLetter[] = {{"", {false, false, false}},
                                                                                    {"123", {true, false, false}},
                                                                                    {"12a", {false, false, true}},
                                                                                    {" \t", {false, true, false}}};
  for (const auto& [sample, expected] : digitsSpacesLetter) {
    EXPECT_EQ(std::tuple(sample.all_digits(), sample.all_spaces(), sample.has_letter()), expected) << sample.str();
  }
}

}  // namespace
