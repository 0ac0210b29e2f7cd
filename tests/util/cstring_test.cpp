#include "util/cstring.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "platform/com_types.h"
#include "util/memory_manager.h"

namespace Util {
namespace {

using namespace std::string_literals;

// Runs each test on both widths, with the cases written once in narrow text.
template <class Char>
struct CStrings : testing::Test {
  using Text = std::basic_string<Char>;
  using Owned = std::unique_ptr<Char, FreePtrDeleter>;

  // The text in this width, in a buffer with room to spare that lasts for the test.
  Char* T(const std::string& text) {
    Text& buffer = buffers.emplace_back(text.begin(), text.end());
    return buffer.append(1, '\0').append(20, '#').data();
  }

  static std::string Narrow(const Char* text) { return text ? Narrow(text, Text(text).size()) : "null"; }
  static std::string Narrow(const Char* text, size_t size) { return {text, text + size}; }

  std::vector<Text> buffers;
};

using Widths = testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(CStrings, Widths);

#define T this->T
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(this->Narrow(actual), expected)

TYPED_TEST(CStrings, BoundedCopiesFailOrCutButNeverOverrun) {
  using S = CString<TypeParam>;
  EXPECT_TEXT(S::Copy(T(""), 4, T("abc")), "abc");
  EXPECT_TEXT(S::Cat(T("ab"), 5, T("cd")), "abcd");
  EXPECT_TEXT(S::NCat(T("ab"), 4, T("cdef"), 1), "abc");
  EXPECT_TEXT(S::CopyN(T(""), 10, T("abcdef"), 3), "ab");
  EXPECT_TEXT(S::CopyN(T(""), 0, T("abcdef"), 3), "null");
  EXPECT_TEXT(S::CopyTruncate(T(""), T("abcdef"), 4), "abc");
  EXPECT_TEXT(S::CopyTruncate(T("old"), nullptr, 4), "old");
  EXPECT_TEXT(S::CopyEllipsis(T(""), T("abcdefg"), 8), "abcdefg");
  EXPECT_TEXT(S::CopyEllipsis(T(""), T("abcdefgh"), 8), "abcd...");
  EXPECT_TEXT(S::CopyEllipsis(T("x"), T("abcdefgh"), 3), "");

  TypeParam* buffer = T("ab");
  EXPECT_TEXT(S::Cat(buffer, 4, T("cd")), "null");
  EXPECT_TEXT(S::Copy(buffer, 4, T("wxyz")), "null");
  EXPECT_EQ(this->Narrow(buffer, 5), "\0b\0##"s);
  buffer = T("abcdef");
  EXPECT_TEXT(S::CopyEllipsis(buffer, buffer, 3), "abcdef");
  EXPECT_TEXT(S::CopyEllipsis(buffer, buffer, 5), "a...");
  S::Fill(buffer, '-', 3);
  S::ClearTail(buffer, 8);
  EXPECT_EQ(this->Narrow(buffer, 9), "--\0\0\0\0\0\0#"s);
}

TYPED_TEST(CStrings, ComparingAndSearchingFollowTheCaseMode) {
  using S = CString<TypeParam>;
  EXPECT_EQ(S::Compare(T("abc"), T("ABC"), 2), 0);
  EXPECT_NE(S::Compare(T("abc"), T("ABC"), kExactCase), 0);
  EXPECT_EQ(S::Compare(T("B"), T("a"), kExactCase), 1);
  EXPECT_EQ(S::Compare(T(""), T(""), kIgnoreCase), 0);
  EXPECT_EQ(S::Compare(T("a"), nullptr, kIgnoreCase), -1);
  EXPECT_EQ(S::CompareN(T("abcdef"), T("abcxyz"), 3, kExactCase), 0);
  EXPECT_EQ(S::CompareN(T("abc"), T("ab"), SIZE_MAX, kExactCase), 1);
  EXPECT_EQ(S::CompareN(T("a"), T("a"), 0, kExactCase), -1);

  EXPECT_TEXT(S::FindChar(T("xAyaz"), 'a', 0, kIgnoreCase), "Ayaz");
  EXPECT_TEXT(S::FindChar(T("xAyaz"), 'a', 0, kExactCase), "az");
  EXPECT_TEXT(S::FindChar(T("xAyaz"), 'A', 2, kIgnoreCase), "az");
  EXPECT_TEXT(S::FindChar(T("ab"), '#', 3, kExactCase), "null");
  EXPECT_TEXT(S::FindLastChar(T("xAyaz"), 'A', kIgnoreCase), "az");
  EXPECT_TEXT(S::FindLastChar(T("Ayaz"), 'A', kExactCase), "Ayaz");
  EXPECT_TEXT(S::Find(T("wow World"), T("WORLD"), 0, kIgnoreCase), "World");
  EXPECT_TEXT(S::Find(T("wow World"), T("WORLD"), 0, kExactCase), "null");
  EXPECT_TEXT(S::Find(T("ab1ab2"), T("ab"), 1, kExactCase), "ab2");
  EXPECT_TEXT(S::Find(T("ab"), T("#"), 3, kIgnoreCase), "null");
  EXPECT_TEXT(S::Find(T("ab"), T(""), 0, kExactCase), "null");
  EXPECT_TEXT(S::FindLast(T("abc1abc2"), T("BC"), kIgnoreCase), "bc2");
  EXPECT_TEXT(S::FindLast(T("BCbc"), T("BC"), kExactCase), "BCbc");
  EXPECT_TEXT(S::FindLast(T("b"), T("bc"), kExactCase), "null");
}

TYPED_TEST(CStrings, EditsWorkInPlaceAndPassOverNull) {
  using S = CString<TypeParam>;
  const struct {
    const char* before;
    const char* after;
    void (*edit)(TypeParam*);
  } cases[] = {
      {" \ta b\n", "a b", S::Trim},
      {" \t ", "", S::TrimRight},
      {"a/b//", "a/b", [](TypeParam* text) { S::TrimRightChar(text, '/'); }},
      {"a\x01", "a\x01", [](TypeParam* text) { S::TrimRightChar(text, 1); }},
      {"banAna", "bnn", [](TypeParam* text) { EXPECT_EQ(S::RemoveChar(text, 'A', kIgnoreCase), text ? 3u : 0u); }},
      {"banAna", "banna", [](TypeParam* text) { S::RemoveChar(text, 'A', 2); }},
      {"(0/9:)", "09", [](TypeParam* text) { EXPECT_EQ(S::KeepDigits(text), text ? 4u : 0u); }},
      {"aAbB", "xXbB", [](TypeParam* text) { EXPECT_EQ(S::ReplaceChar(text, 'a', 'x', kIgnoreCase), text ? 2u : 0u); }},
      {"aAbB", "xAbB", [](TypeParam* text) { S::ReplaceChar(text, 'a', 'x', kExactCase); }},
      {"mcdonald 2ND x-RAY", "Mcdonald 2Nd X-Ray", S::CapitalizeWords},
  };
  for (const auto& c : cases) {
    TypeParam* text = T(c.before);
    c.edit(text);
    EXPECT_TEXT(text, c.after);
    c.edit(nullptr);
  }
}

TYPED_TEST(CStrings, JoinEndsEachTextWithTheSeparator) {
  using S = CString<TypeParam>;
  TypeParam* buffer = nullptr;
  size_t size = 0;
  const typename TestFixture::Owned joined(S::Join(&buffer, &size, ',', T("a"), T(""), T("b"), nullptr));
  EXPECT_TEXT(joined.get(), "a,b,");
  EXPECT_EQ(size, 6u);
  buffer = T("");
  S::Join(&buffer, nullptr, '\0', T("a"), T(""), T("b"), nullptr);
  EXPECT_EQ(this->Narrow(buffer, 7), "a\0\0b\0\0#"s);
}

template <class Char>
int FormatInto(Char* buffer, size_t size, size_t count, const Char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int result = CString<Char>::VFormat(buffer, size, count, format, arguments);
  va_end(arguments);
  return result;
}

TYPED_TEST(CStrings, FormattingCutsOnlyWhenTheCountAsksForIt) {
  const struct {
    size_t size, count;
    int result;
    const char* text;
  } cases[] = {{6, 6, 5, "12345"}, {5, 5, -1, ""}, {9, 3, -1, "123"}, {5, kTruncate, -1, "1234"}};
  for (const auto& c : cases) {
    TypeParam* buffer = T("");
    EXPECT_EQ(FormatInto(buffer, c.size, c.count, T("%d"), 12345), c.result);
    EXPECT_TEXT(buffer, c.text);
    EXPECT_EQ(buffer[c.size], '#');
  }
  const std::string longText(5000, 'x');
  const typename TestFixture::Owned text(CString<TypeParam>::FormatAlloc(T("%d-%s"), 7, T(longText)));
  const typename TestFixture::Owned copy(CString<TypeParam>::Dup(text.get()));
  EXPECT_TEXT(copy.get(), "7-" + longText);
}

TEST(CStringConversion, GoesThroughTheAnsiCodePage) {
  Platform::Bstr bstr;
  bstr.Reset(StrToBSTR("caf\xe9"));
  EXPECT_EQ(bstr.View(), L"caf\u00e9");
  EXPECT_EQ(StrToBSTRW(nullptr), nullptr);

  char* narrow = nullptr;
  StrFromWide(bstr.Get(), &narrow);
  EXPECT_STREQ(narrow, "caf\xe9");
  MemoryManager()->FreePtr(narrow);
  StrFromWide(nullptr, &narrow);
  EXPECT_EQ(narrow, nullptr);

  wchar_t* wide = nullptr;
  StrCopyBSTR(Platform::Bstr(L"a\0b"s).Get(), &wide);
  StrCopyBSTR(nullptr, &wide);
  EXPECT_EQ(std::wstring(wide, 4), L"a\0b\0"s);
  MemoryManager()->FreePtr(wide);
}

}  // namespace
}  // namespace Util
