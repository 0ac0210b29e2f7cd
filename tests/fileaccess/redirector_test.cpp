#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "fileaccess/base_directory.h"
#include "fileaccess/fixtures.h"
#include "fileaccess/location_directory.h"
#include "fileaccess/path_redirector.h"
#include "support/process.h"
#include "util/support/events.h"

namespace {

namespace fs = std::filesystem;
using Testing::ScratchFolder;
using Testing::ShellFolder;
using Util::TString;

std::string Redirect(const std::string& path) { return PathRedirector::Redirect(path.c_str()).CStr(); }

// Loads the tables with `directory` as the current one.
PathRedirector& StartIn(const std::string& directory) {
  fs::create_directories(directory);
  fs::current_path(directory);
  PathRedirector::Instance().SetEnabled(true);
  return PathRedirector::Instance();
}

class Redirector : public testing::Test {
 protected:
  const std::string programs = ShellFolder(CSIDL_PROGRAM_FILES);
  const std::string common = ShellFolder(CSIDL_COMMON_APPDATA);
  const std::string local = ShellFolder(CSIDL_LOCAL_APPDATA);
  const std::string data = common + R"(Varnik\%stratumver%\)";
  const std::string logs = Testing::LogFolder();
  const std::string program = Testing::ThisProgram().parent_path().string() + '\\';
  const std::string aboveProgram = Testing::ThisProgram().parent_path().parent_path().string() + '\\';
};

TEST_F(Redirector, ChangesNothingUntilItIsSwitchedOn) {
  CONTINUE_IN_FRESH_PROCESS();
  for (const std::string& path : {programs + R"(A\fww.ini)", std::string(R"(.\a/../b)"), std::string()})
    EXPECT_EQ(Redirect(path), path);
  EXPECT_EQ(PathRedirector::Instance().SetEnabled(true), 0);
  EXPECT_EQ(Redirect(programs + R"(A\fww.ini)"), data + R"(A\fww.ini)");
  EXPECT_EQ(PathRedirector::Instance().SetEnabled(false), 1);
  EXPECT_EQ(Redirect(programs + R"(A\fww.ini)"), programs + R"(A\fww.ini)");
}

TEST_F(Redirector, LeadsEachRequestedPathToItsPlace) {
  CONTINUE_IN_FRESH_PROCESS();
  const std::string start = ScratchFolder();
  StartIn(start);
  const std::string shortPrograms = Testing::ShortPath(programs);
  ASSERT_NE(shortPrograms, programs);

  // In this order, because a name that has been redirected once stays so.
  const std::pair<std::string, std::string> cases[] = {
      {R"(C:\Data\..\Other/fww.ini)", R"(C:\Other\fww.ini)"},
      {common + R"(X\fww.ini)", common + R"(X\fww.ini)"},
      {R"(C:\Program Files Extra\fww.ini)", R"(C:\Program Files Extra\fww.ini)"},
      {programs + R"(Varnik\Fenwold 2020\fww.ini)", data + R"(Varnik\Fenwold 2020\fww.ini)"},
      {R"(E:\Elsewhere\FWW.INI)", data + R"(Varnik\Fenwold 2020\fww.ini)"},
      {R"(c:\PROGRAM FILES\A\LYT00026.SYS)", data + R"(A\LYT00026.SYS)"},
      {shortPrograms + R"(New\Deeper\Tbl14.y40)", data + R"(New\Deeper\Tbl14.y40)"},
      {ShellFolder(CSIDL_PROGRAM_FILES_COMMON) + R"(V\fwsdk.ini)", common + R"(Varnik\common\Fenwold\V\fwsdk.ini)"},
      {program + "zov.ini", data + "zov.ini"},
      {programs + R"(A\Columns.dic)", start + R"(Varnik\%stratumver%\A\Columns.dic)"},
      {programs + R"(A\TermStore)", start + R"(A\TermStore)"},
      {R"(D:\Data\report.log)", R"(D:\Data\report.log)"},
      {local + R"(A\report.log)", local + R"(A\report.log)"},
      {programs + R"(A\report.LOG)", logs + R"(A\report.LOG)"},
      {programs + R"(A\x.log.old1)", logs + R"(A\x.log.old1)"},
      {programs + R"(A\x.log.old)", programs + R"(A\x.log.old)"},
      {shortPrograms + R"(A\*.txt)", programs + R"(A\*.txt)"},
      {programs + R"(A\%CurrentPath%\mor.cfg)", data + R"(A\%CurrentPath%\mor.cfg)"},
      {programs + R"(A\%CurrentPath%\a.txt)", programs + R"(A\%CurrentPath%\a.txt)"},
      {R"(\\server\share\a.log)", R"(\\server\share\a.log)"},
      {"", ""},
  };
  for (const auto& [requested, redirected] : cases) EXPECT_EQ(Redirect(requested), redirected) << requested;
}

TEST_F(Redirector, HasLostNoRowOfItsTables) {
  EXPECT_EQ(GetExtensionTableSize(), 12u);
  EXPECT_EQ(GetFileNameTableSize(), 80u);
  EXPECT_EQ(GetBaseIdOrderSize(), 19u);
}

TEST_F(Redirector, GivesAnOverLongPathBackAsItCame) {
  CONTINUE_IN_FRESH_PROCESS();
  PathRedirector& redirector = StartIn(ScratchFolder());
  ASSERT_EQ(Redirect(programs + "fww.ini"), data + "fww.ini");
  for (const size_t length : {300, 600, 2000}) {
    for (const char* name : {"\\fww.ini", "\\mor.cfg", "\\a.txt"}) {
      const std::string path = programs + std::string(length, 'x') + name;
      EXPECT_EQ(Redirect(path), path);
    }
  }
  redirector.SetToken("stratumver", std::string(600, 'v').c_str());
  EXPECT_EQ(Redirect(programs + "mor.cfg"), programs + "mor.cfg");
}

TEST_F(Redirector, TakesRelativePathsAgainstTheFirstDirectoryAndLeavesTheCurrentOneAlone) {
  CONTINUE_IN_FRESH_PROCESS();
  const std::string start = programs + R"(Start\)";
  StartIn(start);
  fs::current_path(program);
  const fs::path current = fs::current_path();

  std::atomic<bool> moved = false;
  std::jthread watcher([&](const std::stop_token& stop) {
    while (!stop.stop_requested()) moved = moved || fs::current_path() != current;
  });
  const std::pair<std::string, std::string> cases[] = {
      {"fww.ini", data + R"(Start\fww.ini)"}, {R"(..\a.txt)", programs + "a.txt"}, {R"(\a.txt)", R"(C:\a.txt)"},
      {"C:a.txt", start + "a.txt"},           {"Q:a.txt", R"(Q:\a.txt)"},          {"NUL", R"(\\.\NUL)"},
  };
  for (int round = 0; round < 20; ++round) {
    for (const auto& [requested, redirected] : cases) ASSERT_EQ(Redirect(requested), redirected);
  }
  EXPECT_FALSE(moved);
}

TEST_F(Redirector, ReloadingForgetsRedirectedNames) {
  CONTINUE_IN_FRESH_PROCESS();
  PathRedirector& redirector = StartIn(ScratchFolder());
  const std::string path = programs + R"(A\fww.ini)";
  EXPECT_EQ(Redirect(path), data + R"(A\fww.ini)");

  redirector.SetToken("STRATUMVER", "2020");
  redirector.SetToken("stratumver", "ignored");
  redirector.SetBaseFolder(BaseId::CommonAppData, R"(C:\Moved)");
  EXPECT_EQ(Redirect(path), R"(C:\Moved\Varnik\2020\A\fww.ini)");

  for (const int variant : {1, 2, -1}) redirector.SetVariant(variant);
  EXPECT_EQ(redirector.GetVariant(), 1);
  EXPECT_EQ(Redirect(path), aboveProgram + R"(fwdata\A\fww.ini)");
  EXPECT_EQ(redirector.GetLocationDirectory(LocationKind::CommonVersionData).CStr(), aboveProgram + R"(fwdata\)");

  redirector.ClearTokens();
  redirector.SetVariant(0);
  EXPECT_EQ(Redirect(path), data + R"(A\fww.ini)");
}

TEST_F(Redirector, ServesManyThreadsWhileItReloads) {
  CONTINUE_IN_FRESH_PROCESS();
  PathRedirector& redirector = StartIn(ScratchFolder());
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const std::string name = std::to_string(i) + ".log";
        EXPECT_EQ(Redirect(programs + name), logs + name);
        if (i % 20 == 0) redirector.SetVariant(0);
      }
    });
  }
}

TEST_F(Redirector, KnowsTheFolderOfEveryLocationKind) {
  CONTINUE_IN_FRESH_PROCESS();
  const std::string temp = ScratchFolder();
  SetEnvironmentVariableA("TMP", temp.c_str());
  fs::current_path(R"(C:\)");
  const std::string shared = ShellFolder(CSIDL_COMMON_DOCUMENTS);
  const std::string folders[] = {
      program,
      data,
      local + R"(Varnik\%stratumver%\)",
      ShellFolder(CSIDL_PERSONAL),
      shared,
      shared + R"(Varnik\Fenwold\Company Files\)",
      R"(C:\)",
      ShellFolder(CSIDL_PROGRAM_FILES_COMMON) + R"(Varnik\Fenwold\)",
      common + R"(Varnik\Fenwold\)",
      temp,
      shared + R"(Varnik\Fenwold\Sample Company Files\%stratumver%\)",
      local + R"(Varnik\Fenwold\Log\%version%\)",
      local + R"(Varnik\Fenwold\Log\)",
      ShellFolder(CSIDL_APPDATA) + R"(Varnik\%stratumver%\)",
      local + R"(Varnik\Fenwold\)",
      "",
  };
  for (unsigned kind = 0; kind < std::size(folders); ++kind) {
    TString folder = "stale";
    Util::GetLocationDirectory(folder, kind);
    EXPECT_EQ(folder.CStr(), folders[kind]) << kind;
  }

  unsigned baseId = 0;
  TString folderTemplate;
  EXPECT_TRUE(PathRedirector::GetKindEntry(8, 1, &baseId, folderTemplate));
  EXPECT_FALSE(PathRedirector::GetKindEntry(15, 0, &baseId, folderTemplate));
  EXPECT_FALSE(PathRedirector::GetKindEntry(0, 2, &baseId, folderTemplate));
  EXPECT_EQ(baseId, 16u);
  EXPECT_EQ(folderTemplate, R"(..\fwdata)");
}

TEST_F(Redirector, ABaseIdWithoutAFolderFailsUntilItIsGivenOne) {
  CONTINUE_IN_FRESH_PROCESS();
  TString folder;
  for (const int id : {0, 17, 18, 20, -1, 22}) {
    folder = "stale";
    EXPECT_EQ(GetBaseDirectory(id, folder), id == 0 ? S_OK : E_FAIL) << id;
    EXPECT_EQ(folder, "");
  }

  const std::string start = ScratchFolder();
  StartIn(start);
  SetBaseDirectory(18, "app");
  EXPECT_EQ(GetBaseDirectory(18, folder), S_OK);
  EXPECT_EQ(folder.CStr(), start + "app");
  EXPECT_EQ(Redirect(R"(apples\a.log)"), start + R"(apples\a.log)");
  EXPECT_EQ(Redirect(R"(app\a.log)"), logs + "a.log");
}

TEST(Tokens, OnePassReplacesKnownNames) {
  const TokenMap tokens{{"x", "1"}, {"b", "2"}, {"outer", "%x%"}, {"none", ""}};
  const std::pair<const char*, const char*> cases[] = {
      {"a%b", "a%b"},     {"a%%b", "a%%b"},     {"%x%%X%", "11"},     {"%a%b%", "%a2"},
      {"%outer%", "%x%"}, {"a%none%%x%", "a1"}, {"%none%%x%", "%x%"}, {"", ""},
  };
  for (const auto& [before, after] : cases) {
    TString text = before;
    EXPECT_EQ(SubstituteTokens(text, '%', tokens), std::string(before) != after) << before;
    EXPECT_EQ(text, after);
  }
}

TEST(Tokens, RepeatedPassesEndEvenOnAValueThatHoldsItsOwnToken) {
  const TokenMap tokens{{"x", "%y%"}, {"y", "z"}, {"self", "%self%%self%"}, {"ping", "%pong%"}, {"pong", "%ping%"}};
  const std::pair<const char*, const char*> cases[] = {{"%x%", "z"}, {"a%self%", "a%self%"}, {"%ping%", "%ping%"}};
  for (const auto& [before, after] : cases) {
    TString text = before;
    SubstituteTokensRepeatedly(text, '%', tokens);
    EXPECT_EQ(text, after);
  }
}

}  // namespace
