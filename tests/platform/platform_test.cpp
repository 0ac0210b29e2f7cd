#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/com_apartment.h"
#include "platform/com_error.h"
#include "platform/com_object.h"
#include "platform/com_types.h"
#include "platform/handle.h"
#include "platform/lifetime.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "support/process.h"

namespace Platform {
namespace {

using namespace std::string_literals;

TEST(Text, ConversionKeepsEmbeddedNullsAndFollowsTheCodePage) {
  EXPECT_EQ(ToWide("a\0\x80"s, 1252), L"a\0\u20ac"s);
  EXPECT_EQ(ToAnsi(L"a\0\u20ac\u4e2d"s, 1252), "a\0\x80?"s);
  EXPECT_EQ(ToAnsi(L"\u20ac", CP_UTF8), "\xe2\x82\xac");
  EXPECT_EQ(ToWide("\xe2\x82\xac", CP_UTF8), L"\u20ac");
}

TEST(Text, FormatNeverCuts) {
  for (const size_t length : {0, 253, 254, 255, 5000}) {
    const std::string text(length, 'x');
    EXPECT_EQ(Format("%s%d", text.c_str(), 42), text + "42");
  }
}

TEST(Text, ControlCharactersComeOutVisibleAndNothingElseChanges) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"C:\\Company\\Demo.fwc", "C:\\Company\\Demo.fwc"},
      {"a\r\n20261229.120000\tE\t1\tRequestProcessor\tforged",
       "a\\r\\n20261229.120000\\tE\\t1\\tRequestProcessor\\tforged"},
      {"\0\x01\x1f\x7f"s, "\\x00\\x01\\x1f\\x7f"},
      {"caf\xe9 \x81\x40 \xe2\x82\xac", "caf\xe9 \x81\x40 \xe2\x82\xac"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControlCharacters(c.in), c.out) << c.in;
}

TEST(Text, QuotesComeOutVisibleWhereTheyWouldCloseAField) {
  EXPECT_EQ(EscapeControlCharacters(R"(a"b)"), R"(a"b)");
  EXPECT_EQ(EscapeControlCharactersAndQuotes("\"C:\\x\",\r\n'\x7f"), R"(\x22C:\x\x22,\r\n'\x7f)");
}

TEST(Path, TheFolderEndsAtTheLastSeparatorThatIsACharacterOfItsOwn) {
  EXPECT_EQ(FolderLength("name"), 0u);
  EXPECT_EQ(FolderLength(R"(C:\a/b)"), 3u);
  EXPECT_EQ(FolderLength(R"(C:\a/b)", "\\/"), 5u);

  // In Shift JIS the bytes 95 5C are one character.
  EXPECT_EQ(FolderLength("C:\\\x95\\.fwc", "\\", 932), 3u);
  EXPECT_EQ(FolderLength("C:\\\x95\\.fwc", "\\", 1252), 5u);
  EXPECT_EQ(FolderLength("C:\\\x95", "\\", 932), 3u);
}

CHILD_ROLE(Echo) {
  for (const std::string& argument : arguments) std::printf("[%s]", argument.c_str());
  return 7;
}

TEST(CommandLine, EveryTextArrivesAsOneArgument) {
  auto child = Testing::StartChildRole("Echo", {"", "a b", R"(C:\a b\)", R"(x" /y "z)", R"(\")"});
  EXPECT_EQ(child.Wait(), 7u);
  EXPECT_EQ(child.Output(), R"([][a b][C:\a b\][x" /y "z][\"])");
}

TEST(Registry, ReadsLongAndUnterminatedTexts) {
  const std::wstring longText(3000, L'x');
  ASSERT_EQ(WriteRegistryText(HKEY_CURRENT_USER, L"Software\\Test", L"long", longText), ERROR_SUCCESS);
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Test", L"cut", REG_SZ, L"abcdef", 6), ERROR_SUCCESS);

  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, L"Software\\Test", L"long"), longText);
  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, L"Software\\Test", L"cut"), L"abc");
  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, L"Software\\Test", L"absent"), std::nullopt);
}

TEST(ComBoundary, TurnsEveryExceptionIntoAFailure) {
  EXPECT_EQ(ComBoundary([]() -> HRESULT { throw ComError(E_ACCESSDENIED); }), E_ACCESSDENIED);
  EXPECT_EQ(ComBoundary([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
  EXPECT_EQ(ComBoundary([]() -> HRESULT { throw 1; }), E_UNEXPECTED);
}

class Explainer : public ISupportErrorInfo {
 public:
  explicit Explainer(HRESULT answer) : answer_(answer) {}
  void* FindInterface(REFIID id) { return Platform::FindInterface<ISupportErrorInfo>(this, id); }
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return answer_; }

 private:
  HRESULT answer_;
};

TEST(ComError, CarriesOnlyADescriptionThatTheObjectVouchesFor) {
  CONTINUE_IN_FRESH_PROCESS();
  const ComApartment apartment;
  for (const auto& [answer, description] : {std::pair{S_OK, L"No room"}, std::pair{S_FALSE, L""}}) {
    const ComPtr<ISupportErrorInfo> object = MakeComObject<Explainer>(answer);
    PostErrorInfo(CLSID_NULL, IID_ISupportErrorInfo, L"No room");
    EXPECT_THAT([&] { ThrowIfFailed(E_FAIL, object.Get()); },
                testing::Throws<ComError>(testing::Property(&ComError::Description, description)));
  }
}

TEST(FreshProcess, RunsItsTestOnceWhateverTheEnvironmentAsks) {
  SetEnvironmentVariableA("GTEST_REPEAT", "2");
  const ScopeExit unset([] { SetEnvironmentVariableA("GTEST_REPEAT", nullptr); });
  CONTINUE_IN_FRESH_PROCESS();
  static int runs = 0;
  EXPECT_EQ(++runs, 1);
}

TEST(SafeArray, HoldsTexts) {
  const std::vector<std::wstring> texts = {L"1.0", L"", L"13.0"};
  const SafeArray array(texts);
  LONG index = 2;
  Bstr last;
  ASSERT_EQ(SafeArrayGetElement(array.Get(), &index, last.Put()), S_OK);
  EXPECT_EQ(last.View(), L"13.0");
  EXPECT_EQ(array.Texts(), texts);
}

TEST(Xml, SelectsWithXPathAndReportsWhatDoesNotParse) {
  const ComApartment apartment;
  const XmlDocument document = CreateXmlDocument();
  EXPECT_FALSE(LoadXmlText(*document, L"<a>"));
  ASSERT_TRUE(LoadXmlText(*document, L"<a><b n=' 1 '/><b/><c/></a>"));

  const auto found = SelectXmlNodes(*document, L"/a/b");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(found[0].As<IXMLDOMElement>());
  EXPECT_EQ(XmlAttribute(*found[0], L"n"), L" 1 ");
  EXPECT_EQ(XmlAttribute(*found[1], L"n"), std::nullopt);
  EXPECT_EQ(XmlNodeName(*XmlChildren(*SelectXmlNode(*document, L"/a")).back()), L"c");
  EXPECT_FALSE(SelectXmlNode(*document, L"/a/d"));
  EXPECT_THROW(SelectXmlNode(*document, L"/a["), ComError);
}

}  // namespace
}  // namespace Platform
