#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "helpers.h"
#include "support/full_disk.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::HasSubstr;

// ---- What every kind of map does

struct ReadCase {
  const char* section;
  const char* key;
  const char* defaultValue;
  DWORD size;
  DWORD result;
  // The start of the buffer; the rest must stay untouched.
  std::string written;
};

void ExpectReads(const char* file, std::initializer_list<ReadCase> cases) {
  for (const ReadCase& read : cases) {
    SCOPED_TRACE(testing::Message() << read.section << '/' << read.key << " into " << read.size);
    std::string buffer(32, '#');
    EXPECT_EQ(_UtilGetPrivateProfileString(read.section, read.key, read.defaultValue, buffer.data(), read.size, file,
                                           "test", 1),
              read.result);
    EXPECT_EQ(buffer, read.written + std::string(32 - read.written.size(), '#'));
  }
}

void ExpectCommonContract(const char* file) {
  ASSERT_TRUE(Write("a", "x", "Hello", file) && Write("a", "y", "12abc", file) && Write("b", "empty", "", file));
  ExpectReads(file, {
                        {"A", "x", "d", 6, 5, "Hello\0"s},
                        {"a", "X", "d", 5, 4, "Hell\0"s},
                        {"a", "x", "d", 1, 0, ""},
                        {"a", "x", "d", 0, 0, ""},
                        {"a", "none", "default", 8, 7, "default\0"s},
                        {"a", "none", "default", 4, 3, "def\0"s},
                        {"a", "none", "default", 1, 0, "\0"s},
                        {"a", "none", "default", 0, 0, ""},
                        {"none", "x", nullptr, 8, 0, "\0"s},
                        {nullptr, nullptr, "d", 4, 3, "A\0B\0"s},
                    });
  EXPECT_EQ(_UtilGetPrivateProfileInt("a", "y", 7, file, "test", 1), 12);
  EXPECT_EQ(_UtilGetPrivateProfileInt("a", "x", 7, file, "test", 1), 0);
  EXPECT_EQ(_UtilGetPrivateProfileInt("a", "none", -7, file, "test", 1), -7);

  const std::string longValue(9000, 'v');
  EXPECT_TRUE(Write("c", "long", longValue.c_str(), file));
  EXPECT_FALSE(_UtilWritePrivateProfileSection("c", "one=1=\0no separator\0two=2\0", file, "test", 1));
  EXPECT_TRUE(_UtilWritePrivateProfileSection("c", "three=3\0four=4\0", file, "test", 1));
  EXPECT_TRUE(Write("c", "three", nullptr, file));
  EXPECT_EQ(Read("c", "long", file), longValue);
  EXPECT_EQ(Read("c", "one", file), "1=");
  char names[32];
  _UtilGetPrivateProfileSection("c", names, sizeof names, file, "test", 1);
  EXPECT_EQ(std::string(names, 19), "LONG\0ONE\0TWO\0FOUR\0\0"s);

  EXPECT_TRUE(_UtilWritePrivateProfileSection("c", "", file, "test", 1));
  _UtilGetPrivateProfileSectionNames(names, sizeof names, file, "test", 1);
  EXPECT_EQ(std::string(names, 5), "A\0B\0\0"s);
}

TEST(IniCalls, PlainFileContract) {
  const std::string file = (MakeScratchFolder() / "own.ini").string();
  ExpectCommonContract(file.c_str());
  ExpectReads(file.c_str(), {
                                {nullptr, "x", "d", 32, 4, "A\0B\0\0\0"s},
                                {"a", "", "d", 6, 4, "X\0Y\0\0\0"s},
                                {"none", "", "d", 32, 1, "d\0"s},
                                {"b", "empty", "d", 32, 1, "d\0"s},
                            });
  EXPECT_THAT(ReadFile(file), HasSubstr("X=Hello"));
}

TEST(IniCalls, RepositoryContract) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith(kXmlMode));
  LoadOwnProduct();
  ASSERT_TRUE(Write("other", "x", "in the same store", "fww32.ini"));
  ExpectCommonContract("lexicon.ini");
  UtilProfileUnload("test", 1);
  ExpectReads(R"(C:\any\Lexicon.INI)", {
                                           {nullptr, "x", "d", 32, 3, "A\0B\0\0"s},
                                           {"a", "", "d", 5, 3, "X\0Y\0\0"s},
                                           {"none", "", "d", 32, 0, "\0\0"s},
                                           {"b", "empty", "d", 32, 0, "\0"s},
                                       });
}

TEST(IniCalls, WithoutAFileNameMeanWinIni) {
  ASSERT_TRUE(_UtilWriteProfileString("fw", "n", "42", "test", 1));
  char text[8];
  EXPECT_EQ(GetProfileIntA("fw", "n", 0), 42u);
  EXPECT_EQ(_UtilGetProfileInt("fw", "n", 0, "test", 1), 42);
  EXPECT_EQ(_UtilGetProfileString("fw", "n", "", text, sizeof text, "test", 1), 2u);
  EXPECT_EQ(_UtilGetPrivateProfileInt("fw", "n", 0, nullptr, "test", 1), 42);
  EXPECT_EQ(Read("fw", "n", ""), "42");
}

TEST(IniCalls, ComeOnAnyThreadAndLeaveItsApartmentAlone) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith(kXmlMode));
  LoadOwnProduct();
  const auto use = [](const std::string& section, std::optional<COINIT> model) {
    for (int round = 0; round < 5; ++round) {
      EXPECT_TRUE(!model || CoInitializeEx(nullptr, *model) == S_OK);
      if (round % 2) UtilProfileUnload("test", 1);
      EXPECT_TRUE(Write(section.c_str(), std::to_string(round).c_str(), "v", "fww.ini"));
      if (model) {
        EXPECT_EQ(CoInitializeEx(nullptr, *model), S_FALSE);
        CoUninitialize();
        CoUninitialize();
      }
    }
    EXPECT_EQ(Read(section.c_str(), "", "fww.ini"), "0\0001\0002\0003\0004"s);
  };
  std::thread sta(use, "sta", COINIT_APARTMENTTHREADED);
  std::thread mta(use, "mta", COINIT_MULTITHREADED);
  use("none", std::nullopt);
  sta.join();
  mta.join();
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
}

// ---- Routing

// Writing each INI file must reach the file it is paired with.
void ExpectRoutes(std::initializer_list<std::pair<std::string, fs::path>> routes) {
  for (const auto& [name, home] : routes) {
    fs::create_directories(home.parent_path());
    const std::string value = "written to " + name;
    EXPECT_TRUE(Write("s", "k", value.c_str(), R"(C:\nowhere\)" + name)) << name;
    EXPECT_THAT(ReadFile(home), HasSubstr(value));
    EXPECT_EQ(Read("s", "k", name), value);
  }
}

TEST(Routing, ByDefaultUsesPlainFilesAndLogsNothing) {
  const fs::path product = LoadOwnProduct();
  fs::create_directories(CompanyFolder() / "Log");
  EXPECT_FALSE(Write("s", "k", "v", R"(C:\nowhere\zem.ini)")) << "no folder is made for a plain file";
  ExpectRoutes({
      {"fww.ini", product / "FWW.INI"},
      {"duerule.log", product / "DUERULE.LOG"},
      {"zem.ini", product / "components/payroll/ZEM.INI"},
      {"shiplink.ini", product / "components/payroll/Setup/SHIPLINK.INI"},
      {"natsheetsrefresh.ini", product / "components/payroll/TaxForms/NATSHEETSREFRESH.INI"},
      {"fwsdk.ini", CompanyFolder() / "Fenwold/FWSDK.INI"},
      {"any.bid", product / "ANY.BID"},
      {"any.psm", product / "components/payroll/ANY.PSM"},
  });
  EXPECT_FALSE(fs::exists(CompanyFolder() / "Log/IniShimLogger.txt"));

  UtilProfileLoad("2019", "", "", "test", 1);
  EXPECT_EQ(Read("s", "k", "fww.ini"), "(default)");
  ExpectRoutes({{"fww.ini", CompanyFolder() / "2019/FWW.INI"}});
}

TEST(Routing, IgnoresSwitchValuesThatAreNotExact) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith("IniLegacyMode=no\nDataDirectoryReleaseMode=01\n"));
  ExpectRoutes({{"fww.ini", LoadOwnProduct() / "FWW.INI"}});
}

TEST(Routing, WithoutLegacyModeUsesThreeRepositories) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith(kXmlMode));
  const fs::path product = LoadOwnProduct();
  ExpectRoutes({
      {"fww.ini", product / "FWW.INI.XML"},
      {"zem.ini", product / "PAYROLL.INI.XML"},
      {"fwinstancefinder17.ini", product / "FWPROFILE.INI.XML"},
      {"any.bid", product / "FWPROFILE.INI.XML"},
      {"any.psm", product / "FWPROFILE.INI.XML"},
      {"staffset.ini", product / "STAFFSET.INI"},
      {"spoolcore.ini", product / "SPOOLCORE.INI"},
      {"fwsdk.ini", CompanyFolder() / "Fenwold/FWSDK.INI"},
      {"fwglobalappconfig.ini", CompanyFolder() / "Fenwold/FWGLOBALAPPCONFIG.INI"},
  });
}

TEST(Routing, InReleaseModeUsesTheExecutablesFolder) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith("DataDirectoryReleaseMode=1\n"));
  const fs::path folder = ThisProgram().parent_path();
  ExpectRoutes({{"zem.ini", folder / "ZEM.INI"}, {"any.bid", folder / "ANY.BID"}});
  EXPECT_FALSE(fs::exists(folder / "FWDATA"));
}

TEST(Routing, UnderFwexeUsesTheDataTwinForSwitchesStoresAndLog) {
  CONTINUE_IN_FRESH_PROCESS(
      ProgramWith("DataDirectoryReleaseMode=1\nIniLegacyMode=0\nIsIniLogOn=1\n", R"(fwexe\app\fwexe\bin)"));
  const fs::path folder = ThisProgram().parent_path();
  const fs::path twin = folder.parent_path().parent_path() / "FWDATA";
  UtilProfileLoad("test", 1);
  // The first switch made the copy, from which the others are read.
  WriteFile(folder / "FileLocations.ini", "");
  ExpectRoutes({{"zem.ini", twin / "PAYROLL.INI.XML"}, {"fwsdk.ini", twin / "FWSDK.INI"}});
  EXPECT_THAT(ReadFile(twin / "LOG/IniShimLogger.txt"), HasSubstr("UtilProfileLoad Called."));
}

// ---- Import

TEST(Import, CopiesTheCallersFileWholeAndOnlyOnce) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith(kXmlMode));
  fs::create_directories(LoadOwnProduct());
  const std::string longValue(9000, 'v');
  for (const char* name : {"fww.ini", "staffset.ini"}) {
    SCOPED_TRACE(name);
    const fs::path old = MakeScratchFolder() / name;
    const std::string content =
        "[setup]\nPath=C:\\Books\nodd=\x01\nlong=" + longValue + "\n[no keys]\n[last]\nblank=\n";
    WriteFile(old, content);
    EXPECT_TRUE(Write("setup", "new", "1", old));
    EXPECT_EQ(ReadFile(old), content);

    WriteFile(old, "[setup]\nPath=edited\n");
    UtilProfileUnload("test", 1);
    EXPECT_EQ(Read("setup", "path", old), "C:\\Books");
    EXPECT_EQ(Read("setup", "long", old), longValue);
    EXPECT_EQ(Read("setup", "new", old), "1");
    EXPECT_STREQ(Read("last", "", old).c_str(), "BLANK");
  }
}

TEST(Import, NeitherOverwritesNewerValuesNorIsSkippedAfterAFailure) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith(kXmlMode));
  const fs::path store = LoadOwnProduct() / "FWPROFILE.INI.XML";
  const fs::path old = MakeScratchFolder();
  WriteFile(old / "zov.ini", "[s]\nk=old\n");
  WriteFile(old / "latches.ini", "[s]\nk=old\n");
  EXPECT_EQ(Read("s", "k", "lexicon.ini"), "(default)");

  // As another process would leave it, after this one has read the empty store.
  WriteFile(store, R"(<KeyValueRepository><IniFile name="ZOV.INI"><Section name="S"><Key name="K">)"
                   "<Value>newer</Value></Key></Section></IniFile></KeyValueRepository>");
  EXPECT_EQ(Read("s", "k", old / "zov.ini"), "newer");

  {
    const FullDisk fullDisk;
    EXPECT_FALSE(Write("s", "new", "1", old / "latches.ini"));
  }
  EXPECT_TRUE(Write("s", "new", "1", old / "latches.ini"));
  EXPECT_EQ(Read("s", "k", old / "latches.ini"), "old");
}

// ---- The INI-shim log

TEST(IniShimLog, RotatesOnceAndRecordsCallsAndFailures) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith("IsIniLogOn=1\n"));
  const fs::path folder = CompanyFolder() / "Log";
  WriteFile(folder / "IniShimLogger.txt", "previous");
  WriteFile(folder / "IniShimLogger.txt.old0", "oldest");

  _UtilGetPrivateProfileInt("s", "%n", 5, nullptr, "src\\caller", 7);
  _UtilWritePrivateProfileString("s", nullptr, nullptr, R"(C:\nowhere\x.ini)", "src\\caller", 8);
  _UtilWritePrivateProfileString("s", "k", "v", R"(C:\nowhere\x.ini)", "src\\caller", 9);

  EXPECT_EQ(ReadFile(folder / "IniShimLogger.txt.old1"), "previous");
  const std::regex time(R"(\) :  MESSAGE: \d\d/\d\d/\d\d -  \d\d:\d\d:\d\d\t --)");
  const std::string log = std::regex_replace(ReadFile(folder / "IniShimLogger.txt"), time, ") ");
  fs::remove_all(folder);
  EXPECT_THAT(log,
              testing::StartsWith(R"(src\reroutedinifunctions (82) _UtilGetPrivateProfileInt Called. ::: )"
                                  "\n"
                                  R"(src\reroutedinifunctions (156) ,_UtilGetPrivateProfileString, Section,"s",)"
                                  R"(Key ,"%n" ,Default, "5",IniFileName, "Win.ini",source, src\caller,line, 7 ::: )"
                                  "\n"
                                  R"(src\persistentkeyvaluemapmanager (403) PersistentKeyValueMapManager::GetValue)"
                                  " -- The get operation failed. ::: \n"
                                  R"(src\reroutedinifunctions (239) ,_UtilWritePrivateProfileString, Section,"s",)"
                                  R"(Key ,"" ,Value, "NULL",IniFileName, "C:\nowhere\x.ini",source, src\caller,)"));
  EXPECT_THAT(log,
              testing::EndsWith("(469) PersistentKeyValueMapManager::SetValue -- The set operation failed. ::: \n"));
}

// The fields of one call line, taken apart by its quotes and commas alone.
struct CallFields {
  std::string function, section, key, label, text, file, source, line;
  bool operator==(const CallFields&) const = default;
  friend void PrintTo(const CallFields& call, std::ostream* out) {
    *out << call.function << " [" << call.section << "] [" << call.key << "] " << call.label << " [" << call.text
         << "] [" << call.file << "] [" << call.source << "] " << call.line;
  }
};

std::optional<CallFields> ParseCall(const std::string& line) {
  static const std::regex kCall(
      R"re(,(\w+), Section,"([^"]*)",Key ,"([^"]*)" ,(Default|Value), "([^"]*)",IniFileName, "([^"]*)",)re"
      R"re(source, ([^,]*),line, (\d+) ::: )re");
  std::smatch field;
  if (!std::regex_match(line, field, kCall)) return std::nullopt;
  return CallFields{field[1], field[2], field[3], field[4], field[5], field[6], field[7], field[8]};
}

TEST(IniShimLog, ShowsTheCallersControlCharactersQuotesAndSourceCommasInsteadOfBreakingTheEntry) {
  CONTINUE_IN_FRESH_PROCESS(ProgramWith("IsIniLogOn=1\n"));
  const fs::path folder = CompanyFolder() / "Log";
  fs::create_directories(folder);
  const std::string entry = "src\\forged (1) :  MESSAGE: 01/02/26 -  03:04:05\t --Forged ::: ";
  const struct {
    std::string name, shown;
    // The source field has no quotes around it, and a comma ends it.
    std::string shownAsSource = shown;
  } kNames[] = {
      {"s\r\n" + entry, R"(s\r\nsrc\forged (1) :  MESSAGE: 01/02/26 -  03:04:05\t --Forged ::: )"},
      {"s\n" + entry, R"(s\nsrc\forged (1) :  MESSAGE: 01/02/26 -  03:04:05\t --Forged ::: )"},
      {"s\tk\x1b[2J\x7f\x01", R"(s\tk\x1b[2J\x7f\x01)"},
      // A section that would otherwise give the entry a key, value, file and line of its own, and its own end.
      {R"(Colors",Key ,"Forged" ,Value, "planted",IniFileName, "C:\Windows\evil.ini",source, x.cpp,line, 1 ::: )",
       R"(Colors\x22,Key ,\x22Forged\x22 ,Value, \x22planted\x22,IniFileName, \x22C:\Windows\evil.ini\x22,)"
       R"(source, x.cpp,line, 1 ::: )",
       R"(Colors\x22\x2cKey \x2c\x22Forged\x22 \x2cValue\x2c \x22planted\x22\x2cIniFileName\x2c )"
       R"(\x22C:\Windows\evil.ini\x22\x2csource\x2c x.cpp\x2cline\x2c 1 ::: )"},
      {R"("",a,"b")", R"(\x22\x22,a,\x22b\x22)", R"(\x22\x22\x2ca\x2c\x22b\x22)"},
      // A source that would otherwise give the entry a line number of its own.
      {"x.cpp,line, 1", "x.cpp,line, 1", R"(x.cpp\x2cline\x2c 1)"},
  };
  std::vector<CallFields> expected;
  for (const auto& [name, shown, shownAsSource] : kNames) {
    const std::string file = R"(C:\nowhere\)" + name + ".ini";
    char value[8];
    _UtilGetPrivateProfileString(name.c_str(), name.c_str(), name.c_str(), value, sizeof value, file.c_str(),
                                 name.c_str(), 7);
    _UtilWritePrivateProfileString(name.c_str(), name.c_str(), name.c_str(), file.c_str(), name.c_str(), 8);
    const std::string shownFile = R"(C:\nowhere\)" + shown + ".ini";
    expected.push_back({"_UtilGetPrivateProfileString", shown, shown, "Default", shown, shownFile, shownAsSource, "7"});
    expected.push_back({"_UtilWritePrivateProfileString", shown, shown, "Value", shown, shownFile, shownAsSource, "8"});
  }

  std::istringstream entries(ReadFile(folder / "IniShimLogger.txt"));
  fs::remove_all(folder);
  const std::regex wholeEntry(
      R"(src\\\w+ \(\d+\) :  MESSAGE: \d\d/\d\d/\d\d -  \d\d:\d\d:\d\d\t --[^\x00-\x1f\x7f]* ::: )");
  std::vector<CallFields> calls;
  for (std::string line; std::getline(entries, line);) {
    EXPECT_TRUE(std::regex_match(line, wholeEntry)) << line;
    const std::string message = line.substr(line.find("\t --") + 4);
    if (!message.starts_with(",_Util")) continue;
    const auto call = ParseCall(message);
    EXPECT_TRUE(call) << message;
    if (call) calls.push_back(*call);
  }
  EXPECT_THAT(calls, testing::UnorderedElementsAreArray(expected));
}

}  // namespace
}  // namespace Testing
