#include "settings/key_value_storage.h"

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include <gmock/gmock.h>

#include "helpers.h"
#include "support/full_disk.h"

namespace Varnik::Utilities {
namespace {

using namespace std::string_literals;
using namespace Testing;
using testing::HasSubstr;

// Another storage on the same file stands for another process, or for this one after a restart.
KeyValueStorage StorageOn(const std::filesystem::path& path) {
  return {MakeLocation<UserDefinedDirectory>(CurrentProductStratumInfo()), path.string()};
}

std::string Get(KeyValueStorage& storage, const std::string& section, const std::string& key) {
  std::string value;
  if (storage.GetValue(section, key, value, "F.INI") < 0) return "(none)";
  value.pop_back();
  return value;
}

bool Set(KeyValueStorage& storage, const std::string& section, const std::string& key, const std::string& value) {
  return storage.SetValue(section, key, value, "F.INI") >= 0;
}

class Storage : public testing::Test {
 protected:
  std::string Saved(const std::string& section, const std::string& key) {
    KeyValueStorage fresh = StorageOn(path_);
    return Get(fresh, section, key);
  }

  const std::filesystem::path path_ = MakeScratchFolder() / "STORE.XML";
  KeyValueStorage storage_ = StorageOn(path_);
};

TEST_F(Storage, SavesIndentedAnsiTextUnderAUtf16Declaration) {
  EXPECT_EQ(Get(storage_, "S", "K"), "(none)");
  EXPECT_EQ(ReadFile(path_), "");
  ASSERT_TRUE(Set(storage_, "S", "K", std::string(500, 'x')) && Set(storage_, "GONE", "K", "v"));
  ASSERT_TRUE(Set(storage_, "S", "K", "caf\xe9 \x80"));
  ASSERT_EQ(storage_.Delete("GONE", "K", "F.INI"), 0);
  EXPECT_EQ(ReadFile(path_),
            "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n"
            "<KeyValueRepository>\r\n"
            "\t<IniFile name=\"F.INI\">\r\n"
            "\t\t<Section name=\"S\">\r\n"
            "\t\t\t<Key name=\"K\">\r\n"
            "\t\t\t\t<Value>caf\xe9 \x80</Value>\r\n"
            "\t\t\t</Key>\r\n"
            "\t\t</Section>\r\n"
            "\t\t<Section name=\"GONE\"/>\r\n"
            "\t</IniFile>\r\n"
            "</KeyValueRepository>\r\n");
  EXPECT_EQ(storage_.GetStamp().size, std::filesystem::file_size(path_));
}

TEST_F(Storage, ReadsAHandWrittenFileAndKeepsWhatItDoesNotKnow) {
  for (const std::string encoding : {"UTF-16", "UTF-8", "windows-1252"}) {
    SCOPED_TRACE(encoding);
    const std::string content = "<?xml version='1.0' encoding='" + encoding + R"('?><!-- above -->
      <KeyValueRepository owner='me'>
        <IniFile name='F.INI'>
          <!-- inside --><?note keep?><Other>some <b>mixed</b> text</Other>
          <Section name='S'>
            <Key name='A'><Value>1 &amp; <![CDATA[<2>]]>)" +
                                "\xe9" + R"(</Value></Key>
            <Key name='BARE'>
            </Key>
            <Key name='WIDE'><Value>&#xFF1C;</Value></Key>
          </Section>
          <Section name='S'><Key name='B'><Value>b</Value></Key></Section>
        </IniFile>
      </KeyValueRepository>)";
    WriteFile(path_, content);
    KeyValueStorage storage = StorageOn(path_);
    EXPECT_EQ(Get(storage, "S", "A"), "1 & <2>\xe9");
    EXPECT_EQ(Get(storage, "S", "BARE"), "(none)");
    EXPECT_EQ(Get(storage, "S", ""), "A\0BARE\0WIDE\0B\0"s);
    EXPECT_EQ(storage.Delete("S", "ABSENT", "F.INI"), 0);
    EXPECT_EQ(ReadFile(path_), content);

    ASSERT_TRUE(Set(storage, "S", "BARE", "filled"));
    for (const char* kept : {"<!-- above -->", R"(owner="me")", "<!-- inside -->", "<?note keep?>", "&#65308;",
                             "<Other>some <b>mixed</b> text</Other>", "\"BARE\">\r\n\t\t\t\t<Value>filled</Value>"})
      EXPECT_THAT(ReadFile(path_), HasSubstr(kept));
    EXPECT_EQ(Saved("S", "A"), "1 & <2>\xe9");
    EXPECT_EQ(Saved("S", "B"), "b");
  }
}

TEST_F(Storage, SavesForeignMarkupAsItWas) {
  const std::string pieces[] = {
      R"(<x:Extra x:id="1" xmlns:x="urn:x">text</x:Extra>)",
      R"(<Extra a:id="1" b:id="2" id="3" xmlns:a="urn:a" xmlns:b="urn:b"/>)",
      R"(<r:Extra r:id="1"/>)",
      R"(<Extra empty="" marks="&lt;&amp;&quot;'&#9;&#10;" padded=" a  b " xml:lang="en"/>)",
      R"(<Extra xml:space="preserve"> <a/>  <b/></Extra>)",
      "<Extra>one <b><i>two</i> <i>three</i></b></Extra>",
      "<Extra> <!-- &amp; < --> </Extra>",
      "<Extra><![CDATA[]]]]><![CDATA[> &amp;]]></Extra>",
      "<!---->",
      "<?note a='&amp;' ?>",
  };
  for (const std::string& piece : pieces) {
    WriteFile(path_, R"(<KeyValueRepository xmlns:r="urn:r">)" + piece + "</KeyValueRepository><!-- below -->");
    for (const char* value : {"first", "second"}) {
      KeyValueStorage storage = StorageOn(path_);
      EXPECT_TRUE(Set(storage, "S", "K", value)) << piece;
    }
    EXPECT_THAT(ReadFile(path_), testing::AllOf(HasSubstr('\t' + piece + "\r\n"), HasSubstr("<!-- below -->")));
  }

  // Not every MSXML can list a default namespace among the attributes. The change may fail, but must not drop it.
  WriteFile(path_, R"(<KeyValueRepository><Extra xmlns="urn:default"/></KeyValueRepository>)");
  Set(storage_, "S", "K", "v");
  EXPECT_THAT(ReadFile(path_), HasSubstr(R"(<Extra xmlns="urn:default"/>)"));
}

// A copy of the test program whose ANSI code page is UTF-8.
std::filesystem::path Utf8Program() {
  const std::filesystem::path program = ProgramWith("");
  WriteFile(program.native() + L".manifest",
            R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
      <assemblyIdentity type="win32" name="client" version="1.0.0.0"/>
      <application xmlns="urn:schemas-microsoft-com:asm.v3"><windowsSettings>
        <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
      </windowsSettings></application></assembly>)");
  return program;
}

TEST_F(Storage, NeverReplacesBytesThatItsCodePageCannotRead) {
  CONTINUE_IN_FRESH_PROCESS(Utf8Program());
  ASSERT_EQ(GetACP(), UINT{CP_UTF8});
  EXPECT_TRUE(Set(storage_, "S", "K", "caf\xc3\xa9"));
  EXPECT_FALSE(Set(storage_, "S", "K", "caf\xe9"));

  const std::string western = R"(<KeyValueRepository><IniFile name="F.INI"><Section name="S"><Key name="K">)"
                              "<Value>v</Value></Key><Key name='caf\xe9'/></Section></IniFile></KeyValueRepository>";
  WriteFile(path_, western);
  EXPECT_EQ(Saved("S", "K"), "v");
  EXPECT_FALSE(Set(storage_, "S", "K", "new"));
  EXPECT_EQ(ReadFile(path_), western);
}

TEST_F(Storage, KeepsAnyTextThatXmlCanHoldAndRefusesTheRest) {
  const std::string texts[] = {"O'NEIL", "\"'", "' or ''='", "<&amp;>]]>", " padded ", " ", "a\tb\r\nc\nd\r"};
  for (const std::string& text : texts) ASSERT_TRUE(Set(storage_, text, text, text)) << text;
  const std::string before = ReadFile(path_);
  EXPECT_FALSE(Set(storage_, "\x01", "K", "v") || Set(storage_, "S", "\x1b", "v") || Set(storage_, "S", "K", "a\x0c"));
  EXPECT_LT(storage_.SetValue("S", "K", "v", "\x02.BID"), 0);
  EXPECT_EQ(ReadFile(path_), before);
  for (const std::string& text : texts) EXPECT_EQ(Saved(text, text), text);
}

TEST_F(Storage, ReadsFromMemoryButChangesWhatTheFileHoldsNow) {
  ASSERT_TRUE(Set(storage_, "S", "MINE", "1") && Set(storage_, "S", "SHARED", "a"));
  KeyValueStorage other = StorageOn(path_);
  ASSERT_TRUE(Set(other, "S", "SHARED", "b"));
  EXPECT_EQ(Get(storage_, "S", "SHARED"), "a");
  ASSERT_EQ(storage_.Delete("S", "MINE", "F.INI"), 0);
  EXPECT_EQ(Saved("S", "SHARED"), "b");
  EXPECT_EQ(Saved("S", "MINE"), "(none)");
}

TEST_F(Storage, AChangeThatFailedLeavesNoTrace) {
  ASSERT_TRUE(Set(storage_, "S", "K", "old"));
  const std::string before = ReadFile(path_);
  {
    const auto held = Testing::HoldFile(path_);
    EXPECT_FALSE(Set(storage_, "S", "HELD", "v"));
    EXPECT_EQ(Get(storage_, "S", "K"), "old");
    EXPECT_EQ(Saved("S", "K"), "(none)");
  }
  {
    const FullDisk fullDisk;
    EXPECT_FALSE(Set(storage_, "S", "K", std::string(1000, 'x')));
  }
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(Get(storage_, "S", "K"), "old");
  ASSERT_TRUE(Set(storage_, "S", "NEXT", "v"));
  EXPECT_EQ(Saved("S", ""), "K\0NEXT\0"s);
  EXPECT_EQ(Saved("S", "K"), "old");
}

TEST_F(Storage, LeavesADamagedFileAlone) {
  ASSERT_TRUE(Set(storage_, "S", "K", "v"));
  std::string deep;
  for (int level = 0; level < 20000; ++level) deep += "<a>";
  for (int level = 0; level < 20000; ++level) deep += "</a>";
  for (const std::string& damaged : {"<KeyValueRepository>"s, "\xff\xfe<\0a\0/\0>\0"s, "\0\0\0\0"s, " "s, deep,
                                     "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>"s}) {
    SCOPED_TRACE(damaged.substr(0, 40));
    WriteFile(path_, damaged);
    KeyValueStorage late = StorageOn(path_);
    EXPECT_EQ(Get(late, "", ""), "(none)");
    EXPECT_FALSE(Set(late, "S", "K", "new") || Set(storage_, "S", "K", "new"));
    EXPECT_LT(late.Delete("S", "K", "F.INI"), 0);
    EXPECT_TRUE(ReadFile(path_) == damaged);
    EXPECT_EQ(Get(storage_, "S", "K"), "v");
  }
}

// Reads a key through a storage of its own, as any other program that uses the settings does.
CHILD_ROLE(Reader) {
  KeyValueStorage storage = StorageOn(arguments[0]);
  std::printf("%s", Get(storage, "S", "A").c_str());
  return 0;
}

// A file of no bytes is an empty store, which is what every new store starts as. So is one that is gone: the holder's
// next change saves that change alone, and the keys it held before are not brought back.
TEST_F(Storage, TakesAStoreThatWasDeletedOrEmptiedAsAReset) {
  const std::pair<const char*, std::function<void()>> resets[] = {
      {"deleted", [&] { std::filesystem::remove(path_); }},
      {"deleted, then made again by another program's read",
       [&] {
         std::filesystem::remove(path_);
         ChildProcess reader = StartChildRole("Reader", {path_.string()});
         EXPECT_EQ(reader.Wait(), 0u);
         EXPECT_EQ(reader.Output(), "(none)");
         EXPECT_EQ(ReadFile(path_), "");
       }},
      {"emptied in place", [&] { WriteFile(path_, ""); }},
  };
  for (const auto& [how, reset] : resets) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(Set(storage_, "S", "A", "1") && Set(storage_, "S", "B", "2"));
    reset();
    ASSERT_TRUE(Set(storage_, "S", "C", "3"));
    EXPECT_EQ(Saved("S", ""), "C\0"s);
    EXPECT_EQ(Get(storage_, "S", "A"), "(none)");
    ASSERT_TRUE(storage_.Delete("S", "", "F.INI") >= 0);
  }
}

// Arguments: the file, a section, and how many writes must succeed. Prints each key whose write was acknowledged.
CHILD_ROLE(Writer) {
  KeyValueStorage storage = StorageOn(arguments[0]);
  std::minstd_rand random(GetCurrentProcessId());
  for (int key = 0, left = std::stoi(arguments[2]); left > 0; ++key) {
    // Makes the file grow and shrink.
    Set(storage, "BALLAST", "K", std::string(random() % 40000, 'x'));
    if (Set(storage, arguments[1], std::to_string(key), "v")) {
      std::printf("%d\n", key);
      std::fflush(stdout);
      --left;
    }
    Sleep(random() % 3);
  }
  return 0;
}

// Returns how many writes the child acknowledged.
size_t ExpectWritesOf(const ChildProcess& child, const std::filesystem::path& path, const std::string& section) {
  KeyValueStorage storage = StorageOn(path);
  std::istringstream output(child.Output());
  size_t count = 0;
  for (std::string key; std::getline(output, key); ++count)
    EXPECT_EQ(Get(storage, section, key), "v") << section << key;
  return count;
}

TEST_F(Storage, TwoProcessesKeepEveryAcknowledgedWrite) {
  ChildProcess first = StartChildRole("Writer", {path_.string(), "A", "100"});
  ChildProcess second = StartChildRole("Writer", {path_.string(), "B", "100"});
  ASSERT_EQ(first.Wait() + second.Wait(), 0u);
  EXPECT_EQ(ExpectWritesOf(first, path_, "A"), 100u);
  EXPECT_EQ(ExpectWritesOf(second, path_, "B"), 100u);
}

TEST_F(Storage, AKilledWriterLeavesEveryAcknowledgedWrite) {
  std::minstd_rand random;
  std::map<std::string, ChildProcess> writers;
  for (int round = 0; round < 20; ++round) {
    const std::string section = "ROUND" + std::to_string(round);
    ChildProcess& writer =
        writers.emplace(section, StartChildRole("Writer", {path_.string(), section, "1000000"})).first->second;
    for (int waited = 0; writer.Output().empty(); ++waited) {
      ASSERT_LT(waited, 6000) << "The writer cannot use what its predecessor left.";
      Sleep(5);
    }
    Sleep(random() % 40);
    writer.Kill();
  }
  for (const auto& [section, writer] : writers) ExpectWritesOf(writer, path_, section);
}

CHILD_ROLE(DyingWriter) {
  KeyValueStorage storage = StorageOn(arguments[0]);
  DieAtNextWrite(arguments[1] == "after");
  return Set(storage, "S", "K", "short");
}

// The two moments that matter most are too brief for a random kill to hit.
TEST_F(Storage, AWriterThatDiesAroundItsWriteLeavesTheOldValueOrTheNew) {
  const std::string old(500, 'x');
  ASSERT_TRUE(Set(storage_, "S", "K", old));
  for (const std::string moment : {"before", "after"}) {
    ASSERT_EQ(StartChildRole("DyingWriter", {path_.string(), moment}).Wait(), DWORD{ERROR_PROCESS_ABORTED});
    EXPECT_EQ(Saved("S", "K"), moment == "before" ? old : "short");
  }
}

}  // namespace
}  // namespace Varnik::Utilities
