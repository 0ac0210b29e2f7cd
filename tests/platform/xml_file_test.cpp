#include <gmock/gmock.h>

#include "platform/com_apartment.h"
#include "platform/handle.h"
#include "platform/safe_save.h"
#include "platform/xml.h"
#include "platform/xml_text.h"
#include "support/files.h"
#include "support/full_disk.h"

namespace Platform {
namespace {

using Testing::ShortWrite;

// 0 or the error code that the save failed with.
DWORD SaveTo(const std::filesystem::path& path, std::string_view text) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr));
  return SafeSave(file.Get(), text) ? ERROR_SUCCESS : GetLastError();
}

TEST(SafeSave, LeavesExactlyTheNewTextOrTheOld) {
  const auto path = Testing::MakeScratchFolder() / "file";
  for (const ShortWrite ending : {ShortWrite::Fails, ShortWrite::Succeeds}) {
    for (const std::string text : {"0123456789", "abc", "a text that is more than twice as long"}) {
      SCOPED_TRACE(text);
      Testing::WriteFile(path, "old text");
      {
        const Testing::FullDisk fullDisk(ending);
        EXPECT_EQ(SaveTo(path, text), DWORD{ERROR_DISK_FULL});
      }
      EXPECT_EQ(Testing::ReadFile(path), "old text");
      EXPECT_EQ(SaveTo(path, text), DWORD{ERROR_SUCCESS});
      EXPECT_EQ(Testing::ReadFile(path), text);
    }
  }
}

TEST(CreateWholeFile, MakesTheFileOnceAndLeavesNothingElseBehind) {
  const auto folder = Testing::MakeScratchFolder();
  const auto path = folder / "FILE.INI";
  // As a killed process of the same id would have left it.
  const auto stale = folder / ("FILE.INI." + std::to_string(GetCurrentProcessId()) + "-0.new");
  Testing::WriteFile(stale, "stale");
  for (const ShortWrite ending : {ShortWrite::Fails, ShortWrite::Succeeds}) {
    const Testing::FullDisk fullDisk(ending);
    EXPECT_EQ(CreateWholeFile(path, "text"), DWORD{ERROR_DISK_FULL});
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(CreateWholeFile(path, "text"), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(CreateWholeFile(path, "other text"), DWORD{ERROR_ALREADY_EXISTS});
  EXPECT_EQ(Testing::ReadFile(path), "text");
  EXPECT_EQ(Testing::ReadFile(stale), "stale");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
  EXPECT_EQ(CreateWholeFile(folder / "missing" / "FILE.INI", "text"), DWORD{ERROR_PATH_NOT_FOUND});
}

TEST(XmlText, RefusesWhatADocumentCannotHold) {
  for (const wchar_t* text : {L"", L"a\t\r\n<&", L"\U0001F600\xFFFD"}) EXPECT_TRUE(IsXmlText(text)) << text;
  for (const wchar_t* text : {L"\x01", L"a\xD83D", L"\xDE00\xD83D", L"\xFFFE"}) EXPECT_FALSE(IsXmlText(text));
  for (const wchar_t* name : {L"a", L"_v17.0-b", L"\u00e9t\u00e9"}) EXPECT_TRUE(IsXmlName(name)) << name;
  for (const wchar_t* name : {L"", L"17.0", L"a b", L"a:b", L"a/b", L"*", L"..", L"a[1]", L"\u00d7"})
    EXPECT_FALSE(IsXmlName(name)) << name;
}

TEST(XmlText, CharactersOutsideTheCodePageBecomeReferences) {
  ASSERT_EQ(GetACP(), 1252u);
  EXPECT_EQ(XmlToAnsi(L"<a>\u20ac\uff1c\U0001F600</a>"), "<a>\x80&#65308;&#128512;</a>");
}

TEST(XmlText, AnXPathLiteralMatchesItsTextAlone) {
  const ComApartment apartment;
  const XmlDocument document = CreateXmlDocument();
  ASSERT_TRUE(LoadXmlText(*document, LR"(<r><e n="x"/><e n="'"/><e n='"'/><e n="'a&quot;''"/><e n="' or ''='"/></r>)"));
  for (const wchar_t* name : {L"x", L"'", L"\"", L"'a\"''", L"' or ''='"}) {
    const auto found = SelectXmlNodes(*document, L"r/e[@n = " + XPathLiteral(name) + L"]");
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(XmlAttribute(*found[0], L"n"), name);
  }
}

}  // namespace
}  // namespace Platform
