#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "diagnostics/regex/compiler.h"
#include "diagnostics/regex/reg_exp.h"

namespace {

using namespace std::string_literals;

struct Expressions : testing::Test {
  Expressions() {
    RegExp::SetErrorHook([](const char* text) { error = text; });
  }
  ~Expressions() override { RegExp::SetErrorHook(nullptr); }
  static std::string TakeError() { return std::exchange(error, ""); }

  static inline std::string error;
};

TEST_F(Expressions, FindTheLeftmostMatchAndItsGroups) {
  const struct {
    const char* pattern;
    const char* text;
    const char* found;  // as "position:match,group 1,group 2"
    bool ignoreCase = false;
  } kCases[] = {
      {"", "abc", "0:,,"},
      {"abc", "ZZABCZZ", "2:ABC,,", true},
      {"abc", "ZZABCZZ", nullptr},
      {".*error", "an ERROR here", "0:an ERROR,,", true},
      {".*error", "an ERROR here", nullptr},
      {"x*Y", "xXy", "0:xXy,,", true},
      {"^b", "ab", nullptr},
      {"x|^a", "ab", "0:a,,"},
      {"$", "ab", "2:,,"},
      {"a$b", "a$b", nullptr},
      {"a.", "a", nullptr},
      {"ab*", "xabbbc", "1:abbb,,"},
      {"ab+c", "ac abc", "3:abc,,"},
      {"ab?c", "abbc ac", "5:ac,,"},
      {"a?b", "b", "0:b,,"},
      {"a|ab", "ab", "0:a,,"},
      {"(a|ab)(c|bcd)$", "abcd", "0:abcd,a,bcd"},
      {"(a*)(a)", "aaa", "0:aaa,aa,a"},
      {"(a|b)*c", "abc", "0:abc,b,"},
      {"(ab)+(a)", "ababab", "0:ababa,ab,a"},
      {"(ab)+", "a", nullptr},
      {"(a)x|a(y)", "ay", "0:ay,,y"},
      {"(a|)(b)?c", "c", "0:c,,"},
      {"\\(\\d\\.", "(1. (d.", "4:(d.,,"},
      {"[a-c]+", "xcabd", "1:cab,,"},
      {"[a-a]+", "baa", "1:aa,,"},
      {"[]-]+", "a]-", "1:]-,,"},
      {"[^]a]", "]ab", "2:b,,"},
      {"[^a-c]", "aBC", nullptr, true},
      {"[-x]+[\\]", "a-x\\", "1:-x\\,,"},
      {"[~-\xFF]+", "a\xE9\xFF", "1:\xE9\xFF,,"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.pattern + " in "s + test.text);
    const RegProgramPtr program = RegCompile(test.pattern);
    EXPECT_EQ(RegExecute(program.get(), test.text, test.ignoreCase), test.found != nullptr);
    std::string groups;
    if (test.found && RegSubstitute(program.get(), ":&,\\1,\\2", groups, 0)) {
      EXPECT_EQ(std::to_string(program->lastMatch.startp[0] - test.text) + groups, test.found);
    }
    EXPECT_EQ(TakeError(), "");
  }
}

TEST_F(Expressions, AFaultyPatternIsReportedAndMatchesNothing) {
  const std::pair<std::string, const char*> kCases[] = {
      {"(a*)*", "*+ operand could be empty"},
      {"(a|)+", "*+ operand could be empty"},
      {"^*", "*+ operand could be empty"},
      {"a*?", "nested *?+"},
      {"a|*", "?+* follows nothing"},
      {"(a", "unmatched ()"},
      {"a)", "unmatched ()"},
      {"[a-", "unmatched []"},
      {"[]", "unmatched []"},
      {"[b-a]", "invalid [] range"},
      {"a\\", "trailing \\"},
      {"()()()()()()()()()", ""},
      {"()()()()()()()()()()", "too many ()"},
      {std::string(1'000'000, '('), "too many ()"},
      // Around the literal lie the magic byte, three nodes and a terminator: 11 bytes.
      {std::string(32755, 'a'), ""},
      {std::string(32756, 'a'), "regexp too big"},
  };
  for (const auto& [pattern, expected] : kCases) {
    RegExp expression("a");
    EXPECT_EQ(expression.Compile(pattern.c_str()), !*expected);
    EXPECT_EQ(expression.Match(pattern.c_str(), false), !*expected);
    EXPECT_EQ(TakeError(), expected) << pattern.substr(0, 20);
  }
  EXPECT_FALSE(RegExp::MatchPattern(nullptr, "a", false));
  EXPECT_EQ(TakeError(), "NULL argument");
  EXPECT_FALSE(RegExp::MatchPattern("a", nullptr, false));
  EXPECT_EQ(TakeError(), "NULL parameter");
}

TEST_F(Expressions, CompileToTheNodeFormat) {
  // clang-format off
  const std::string expected = {
      '\x9C',
      6, 0, 36,                           // BRANCH
      10, 0, 6, 3, 0, 0,                  // STAR ANY
      21, 0, 3,                           // OPEN 1
      6, 0, 9, 4, 0, 6, 'x', 'y', 0,      // BRANCH ANYOF
      31, 0, 3,                           // CLOSE 1
      6, 0, 6, 7, 0, 18, 6, 0, 3,         // BRANCH BACK BRANCH
      9, 0, 3,                            // NOTHING
      0, 0, 0};                           // END
  // clang-format on
  EXPECT_EQ(Regex::Compile(".*([xy])+").program, expected);
}

TEST_F(Expressions, ADamagedProgramIsRefused) {
  const struct {
    size_t offset;
    char byte;
    const char* error;
  } kCases[] = {{0, 0, "corrupted program"},
                {3, 0, "corrupted pointers"},
                {4, 99, "memory corruption"},
                {7, Regex::BOL, "internal foulup"}};
  for (const auto& test : kCases) {
    const RegProgramPtr program = RegCompile(".*");
    program->Nodes()[test.offset] = test.byte;
    EXPECT_EQ(RegExecute(program.get(), "a", false), 0);
    EXPECT_EQ(TakeError(), test.error);
  }
}

TEST_F(Expressions, ALongTextMatchesOrFailsWithoutExhaustingTheStack) {
  EXPECT_TRUE(RegExp::MatchPattern("^(a|b)*$", std::string(100'000, 'a').c_str(), false));
  EXPECT_TRUE(RegExp::MatchPattern("^a*$", std::string(2'000'000, 'a').c_str(), false));
  EXPECT_FALSE(RegExp::MatchPattern("^(a|b)*$", std::string(2'000'000, 'a').c_str(), false));
  EXPECT_EQ(TakeError(), "out of space");
}

TEST_F(Expressions, SubstituteWithinTheDestination) {
  const auto expand = [](const char* format, unsigned flags) {
    std::string text;
    return RegExp::SubstitutePattern("(x+)y", "yxXYz", format, text, flags, true) ? text : "failed";
  };
  EXPECT_EQ(expand("<\\1> & \\0 \\_1 \\2 \\\\1 \\& \\n \\_ \\", 0), "<xX> xXY xXY xx  \\1 & \\n \\_ \\");
  EXPECT_EQ(expand("a& \\_1", Regex::kUpperCase), "aXXY xx");
  EXPECT_EQ(expand("A&", Regex::kLowerCase | Regex::kUpperCase), "Axxy");

  char text[] = "abcdef";
  const RegProgramPtr program = RegCompile(".*");
  ASSERT_EQ(RegExecute(program.get(), text, false), 1);
  for (const int size : {-1, 0, 1, 4, 7, 8}) {
    std::string buffer(10, '#');
    EXPECT_EQ(RegSubstitute(program.get(), "&!", buffer.data(), 0, size), size == 8);
    std::string expected = size > 0 ? "abcdef!"s.substr(0, size - 1) + '\0' : "";
    expected.resize(10, '#');
    EXPECT_EQ(buffer, expected);
  }

  text[3] = '\0';
  std::string result;
  EXPECT_FALSE(RegSubstitute(program.get(), "&", result, 0));
  EXPECT_EQ(TakeError(), "damaged match string");
  EXPECT_FALSE(RegExp().Substitute("&", result, 0));
  EXPECT_EQ(TakeError(), "NULL parm to regsub");
}

}  // namespace
