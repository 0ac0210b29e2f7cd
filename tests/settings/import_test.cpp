// The first use of a routed INI file copies the caller's own file of that name.
#include <chrono>
#include <cstring>
#include <random>

#include <gmock/gmock.h>

#include "helpers.h"
#include "host_ini.h"
#include "settings/ini_text.h"
#include "support/full_disk.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// What the system's own profile call gives, whole and without its closing nulls.
std::string SystemRead(const char* section, const char* key, const fs::path& file) {
  for (DWORD size = 4096;; size *= 2) {
    std::string text(size, '\0');
    text.resize(GetPrivateProfileStringA(section, key, "", text.data(), size, file.string().c_str()));
    if (text.size() + 2 < size) return text;
  }
}

std::vector<std::string> SystemNames(const char* section, const fs::path& file) {
  const std::string list = SystemRead(section, nullptr, file) + '\0';
  std::vector<std::string> names;
  for (const char* name = list.c_str(); *name; name += std::strlen(name) + 1) names.emplace_back(name);
  return names;
}

// The copy that the system's own calls make of a file when asked for every name and value, one at a time, and when
// each key is written with its names in upper case.
fs::path SystemCopy(const fs::path& source) {
  const fs::path copy = MakeScratchFolder() / "copy.ini";
  for (const std::string& section : SystemNames(nullptr, source)) {
    for (const std::string& key : SystemNames(section.c_str(), source)) {
      const std::string value = SystemRead(section.c_str(), key.c_str(), source);
      EXPECT_TRUE(WritePrivateProfileStringA(AsciiUpper(section).c_str(), AsciiUpper(key).c_str(), value.c_str(),
                                             copy.string().c_str()));
    }
  }
  return copy;
}

// Every section name, key name and value that the system's own calls read from a file.
std::string SystemListing(const fs::path& file) {
  if (!fs::exists(file)) return "(no file)";
  std::string listing;
  for (const std::string& section : SystemNames(nullptr, file)) {
    listing += '[' + section + "]\n";
    for (const std::string& key : SystemNames(section.c_str(), file))
      listing += key + '=' + SystemRead(section.c_str(), key.c_str(), file) + '\n';
  }
  return listing;
}

// With its byte-order mark.
std::string Utf16(std::wstring_view text, bool bigEndian = false) {
  std::string bytes;
  for (const wchar_t c : L"\xfeff"s + std::wstring(text)) {
    const char low = static_cast<char>(c & 0xff);
    const char high = static_cast<char>(c >> 8);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(Import, CopiesWhatTheSystemsOwnCallsWould) {
  const std::pair<const char*, std::string> sources[] = {
      {"plain", "[setup]\r\nPath=C:\\Books\r\nodd=\x01\r\n[no keys]\r\n[last]\r\nblank=\r\n"},
      {"comments and blanks", "; top\r\n\r\n  [a]  \r\n;k=1\r\nk = v \r\n   \r\n\tx\t=\t  spaced  \t\r\n#hash=1\r\n"},
      {"case and duplicates", "[a]\nk=1\nK=2\n[A]\nk=4\nj=5\n[b]\nj=6\n[a]\nz=7\n[B]\ny=8\n"},
      {"quotes",
       "[q]\na=\"x\"\nb='y'\nc=\"z\nd='\ne=\"\"\nf=\" in \"\ng='mixed\"\nh=\"'\"\ni= 'blank' \nj=\"'twice'\"\n"},
      {"long lines", "[long]\nvalue=" + std::string(9000, 'v') + "\n" + std::string(5000, 'k') + "=1\n[" +
                         std::string(5000, 's') + "]\nk=1\n"},
      {"keys above any section", "top=1\n=orphan\n[s]\nk=v\n"},
      {"lines that are not keys",
       "[s]\nnoequals\nlisted=1\n=value\n=second\nafter=1\n[unclosed\nk2=2\n[x]y]\n"
       "k=[v]\n[]\nempty=1\n[t]\nk]=1\n[k\n"},
      {"blanks in section names", "top=0\n[ a ]\nk=1\n[a]\nk=2\n[ ]\nk=3\n[b ]\nj=4\n"},
      {"line ends", "\r[s]\rk=v\r\r\n\n[t]\n\n\rk=w"},
      {"other blanks",
       "[s]\n\x0bk\x0c=\xa0v\xa0\n\x1ak2=\x1a"
       "2\x1a\n\x1f k3\x1c=\x1d"
       "3\n"},
      {"code page", "[s\xe9]\nK\xc9=\x80\x81\x8d\xff\n[\xc9]\nk=1\n[\xe9]\nj=2\n"},
      {"UTF-8", "\xef\xbb\xbf[s]\nk=caf\xc3\xa9\nj=\xe6\x97\xa5\n[\xe6\x97\xa5]\nk=1\n"},
      {"UTF-16", Utf16(L"[s]\r\nk=v\xe9\r\n[\x65e5]\r\nk=1\r\n")},
      {"UTF-16, big-endian", Utf16(L"[s]\r\nk=v\xe9\r\n", true)},
      {"nulls", "[s]\nk=a\0b\n[t\0u]\nj=1\n\0x=2\n"s},
      {"odd characters in names",
       "[a=b]\nk=1\n[c] after\n[k=1\nk[1]=v\n<&'\"> x=<&'\">\n[;s]\nk=2\n[t\tu]\nk\tx=3\n[%s%n]\n%n=%s\n"
       "[\\..\\x]\n*?=|\n"},
      {"nothing to copy", "; only\n[]\nk\n"},
      {"empty", ""},
  };
  int product = 0;
  for (const auto& [name, content] : sources) {
    SCOPED_TRACE(name);
    const std::string version = "import" + std::to_string(++product);
    UtilProfileLoad(version.c_str(), "<NA>", "Fenwold", "test", 1);
    const fs::path copy = CompanyFolder() / ("Fenwold " + version) / "FWW.INI";
    fs::create_directories(copy.parent_path());
    const fs::path source = MakeScratchFolder() / "fww.ini";
    WriteFile(source, content);

    const std::optional<Varnik::Utilities::IniText> text = Varnik::Utilities::IniText::Read(source.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->SectionNames(), SystemNames(nullptr, source));
    for (const std::string& section : SystemNames(nullptr, source)) {
      EXPECT_EQ(text->KeyNames(section), SystemNames(section.c_str(), source)) << section;
      for (const std::string& key : SystemNames(section.c_str(), source))
        EXPECT_EQ(text->Value(section, key), SystemRead(section.c_str(), key.c_str(), source)) << section << key;
    }

    Read("s", "k", source);
    EXPECT_EQ(SystemListing(copy), SystemListing(SystemCopy(source)));
  }
}

TEST(Import, IntoARepositoryAddsOneElementForEachSectionAndKey) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith(kXmlMode));
  const fs::path store = LoadOwnProduct() / "FWPROFILE.INI.XML";
  ASSERT_TRUE(Write("s", "x", "held before", "fww32.ini"));
  const fs::path source = MakeScratchFolder() / "lexicon.ini";
  WriteFile(source, "[a]\nk=1\nodd=\x01\nK=2\nm=3\n[b]\nj=4\n[A]\nn=5\n[a]\nl=6\n");
  EXPECT_EQ(Read("b", "j", source), "4");
  EXPECT_EQ(ReadFile(store),
            "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n"
            "<KeyValueRepository>\r\n"
            "\t<IniFile name=\"FWW32.INI\">\r\n"
            "\t\t<Section name=\"S\">\r\n"
            "\t\t\t<Key name=\"X\">\r\n"
            "\t\t\t\t<Value>held before</Value>\r\n"
            "\t\t\t</Key>\r\n"
            "\t\t</Section>\r\n"
            "\t</IniFile>\r\n"
            "\t<IniFile name=\"LEXICON.INI\">\r\n"
            "\t\t<Section name=\"A\">\r\n"
            "\t\t\t<Key name=\"K\">\r\n"
            "\t\t\t\t<Value>1</Value>\r\n"
            "\t\t\t</Key>\r\n"
            "\t\t\t<Key name=\"M\">\r\n"
            "\t\t\t\t<Value>3</Value>\r\n"
            "\t\t\t</Key>\r\n"
            "\t\t</Section>\r\n"
            "\t\t<Section name=\"B\">\r\n"
            "\t\t\t<Key name=\"J\">\r\n"
            "\t\t\t\t<Value>4</Value>\r\n"
            "\t\t\t</Key>\r\n"
            "\t\t</Section>\r\n"
            "\t</IniFile>\r\n"
            "</KeyValueRepository>\r\n");
}

// ---- Clients that meet the file first, killed or at once

// Arguments: the caller's fwsdk.ini, then "write" or "move" and "before" or "after" for a client that dies there,
// or the name of an event for one that waits for it. Prints "ready" before it reads the file, then what it read.
CHILD_ROLE(FirstClient) {
  if (arguments[1] == "write") DieAtNextWrite(arguments[2] == "after");
  if (arguments[1] == "move") DieAtNextMove(arguments[2] == "after");
  const Platform::KernelHandle go(arguments[1] == "wait" ? OpenEventA(SYNCHRONIZE, FALSE, arguments[2].c_str())
                                                         : nullptr);
  std::puts("ready");
  std::fflush(stdout);
  if (go) WaitForSingleObject(go.Get(), INFINITE);
  std::printf("%s\n", Read("Log", "Level", arguments[0]).c_str());
  return 0;
}

class FirstUse : public testing::Test {
 protected:
  FirstUse() {
    fs::create_directories(folder_);
    WriteFile(source_, ini_.text);
  }

  static void WaitUntilReady(const ChildProcess& client) {
    for (int waited = 0; client.Output().empty(); ++waited) {
      ASSERT_LT(waited, 6000) << "The client did not start.";
      Sleep(5);
    }
  }

  void ExpectNextClientFindsEveryKey() {
    ChildProcess next = StartChildRole("FirstClient", {source_.string(), "none", "none"});
    EXPECT_EQ(next.Wait(), 0u);
    EXPECT_EQ(next.Output(), "ready\nVERBOSE\n");
    EXPECT_EQ(ReadFile(target_), ini_.copy);
  }

  const HostIni ini_ = MakeHostIni(20000);
  const fs::path folder_ = CompanyFolder() / "Fenwold";
  const fs::path target_ = folder_ / "FWSDK.INI";
  const fs::path source_ = MakeScratchFolder() / "fwsdk.ini";
};

TEST_F(FirstUse, AClientKilledAtAnyMomentLeavesNoCopyOrAWholeOne) {
  // The system's own calls would take minutes over the padding.
  const HostIni unpadded = MakeHostIni(0);
  const fs::path sample = MakeScratchFolder() / "fwsdk.ini";
  WriteFile(sample, unpadded.text);
  ASSERT_EQ(ReadFile(SystemCopy(sample)), unpadded.copy);

  // The moments that matter most are too brief for a random kill to hit.
  for (const std::string call : {"write", "move"}) {
    for (const std::string moment : {"before", "after"}) {
      SCOPED_TRACE(moment + ' ' + call);
      fs::remove(target_);
      EXPECT_EQ(StartChildRole("FirstClient", {source_.string(), call, moment}).Wait(), DWORD{ERROR_PROCESS_ABORTED});
      EXPECT_EQ(fs::exists(target_), call == "move" && moment == "after");
      ExpectNextClientFindsEveryKey();
    }
  }

  // A client left alone times a whole first read; the kills fall from its start to half as long again past its end,
  // so that some land around the moment the copy appears.
  fs::remove(target_);
  ChildProcess timed = StartChildRole("FirstClient", {source_.string(), "none", "none"});
  WaitUntilReady(timed);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(timed.Wait(), 0u);
  const auto span = std::chrono::steady_clock::now() - started;

  constexpr int kRounds = 24;
  std::minstd_rand random;
  int leftNone = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    fs::remove(target_);
    ChildProcess first = StartChildRole("FirstClient", {source_.string(), "none", "none"});
    WaitUntilReady(first);
    const auto moment = span * (round + std::uniform_real_distribution(0.0, 1.0)(random)) * 1.5 / kRounds;
    Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(moment).count()));
    first.Kill();
    if (fs::exists(target_)) {
      EXPECT_EQ(ReadFile(target_), ini_.copy);
    } else {
      ++leftNone;
    }
    ExpectNextClientFindsEveryKey();
  }
  std::printf("Of %d kills over %lld ms, %d left no copy and the others a whole one.\n", kRounds,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count() * 3 / 2),
              leftNone);
}

TEST_F(FirstUse, EightClientsAtOnceLeaveOneWholeCopy) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    fs::remove(target_);
    for (const fs::directory_entry& file : fs::directory_iterator(folder_)) {
      if (file.path().extension() == ".new") fs::remove(file.path());
    }
    const std::string event = "FirstUseRound" + std::to_string(round);
    const Platform::KernelHandle go(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
    std::vector<ChildProcess> clients;
    for (int client = 0; client < 8; ++client)
      clients.push_back(StartChildRole("FirstClient", {source_.string(), "wait", event}));
    for (const ChildProcess& client : clients) WaitUntilReady(client);
    SetEvent(go.Get());
    for (ChildProcess& client : clients) {
      EXPECT_EQ(client.Wait(), 0u);
      EXPECT_EQ(client.Output(), "ready\nVERBOSE\n");
    }
    EXPECT_EQ(ReadFile(target_), ini_.copy);
    for (const fs::directory_entry& file : fs::directory_iterator(folder_))
      EXPECT_NE(file.path().extension(), ".new") << "Every client but the first must take its own copy away.";
  }
}

}  // namespace
}  // namespace Testing
