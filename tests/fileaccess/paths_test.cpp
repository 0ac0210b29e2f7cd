#include "platform/windows.h"

#include <winsock2.h>

#include <gmock/gmock.h>

#include "fileaccess/disk_device.h"
#include "fileaccess/file_path.h"
#include "fileaccess/fixtures.h"
#include "fileaccess/same_file.h"
#include "platform/handle.h"
#include "support/files.h"
#include "support/process.h"
#include "util/support/events.h"

namespace FileSystem {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Util::DiskDevice;
using Util::TString;

void StartWinSock() {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

TEST(SameFile, GoesByTheTextAndThenByTheDisk) {
  const std::string folder = Testing::ScratchFolder();
  const std::string books = folder + "Company Books.fww";
  const std::string other = folder + "Company Other.fww";
  Testing::WriteFile(books, "same");
  Testing::WriteFile(other, "same");
  const std::string shortName = Testing::ShortPath(books);
  ASSERT_NE(shortName, books);
  // The host holds its company file open.
  const auto held = Testing::HoldFile(books, 0, GENERIC_WRITE);

  EXPECT_TRUE(IsSameFile(books.c_str(), shortName.c_str()));
  EXPECT_TRUE(IsSameFile(shortName.c_str(), books.c_str()));
  EXPECT_FALSE(IsSameFile(books.c_str(), other.c_str()));
  EXPECT_FALSE(IsSameFile(books.c_str(), R"(Q:\none.fww)"));
  EXPECT_FALSE(IsSameFile(R"(Q:\a.fww)", R"(Q:\b.fww)"));
  EXPECT_FALSE(IsSameFile(books.c_str(), nullptr));

  // Any look at the disk for this path would leave an error behind.
  SetLastError(0);
  EXPECT_TRUE(IsSameFile(R"(Q:\None.fww)", R"(q:\NONE.FWW)"));
  EXPECT_EQ(GetLastError(), 0u);
}

TEST(FilePath, SplitsUncPaths) {
  const struct {
    const char* path;
    bool unc;
    const char *server, *share, *rest;
  } cases[] = {
      {R"(\\host\share\dir\f.txt)", true, R"(\\host)", "share", R"(dir\f.txt)"},
      {R"(\\a\b)", true, R"(\\a)", "b", ""},
      {R"(\\host\)", true, R"(\\host)", "", ""},
      {R"(\\a\)", false, "", "", ""},
      {R"(\\server)", false, "", "", ""},
      {R"(C:\a\b\c)", false, "", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    const FilePath path(row.path);
    TString server, share, rest;
    EXPECT_EQ(path.SplitUNC(server, share, rest), row.unc);
    EXPECT_THAT((std::array{server, share, rest}), ElementsAre(row.server, row.share, row.rest));
  }

  TString unc;
  EXPECT_EQ(FilePath(R"(\\a\b)").GetUniversalName(unc), 2);
  EXPECT_EQ(unc, R"(\\a\b)");
  EXPECT_EQ(FilePath(R"(C:\a)").GetUniversalName(unc), 0);
  EXPECT_EQ(unc, "");
}

TEST(FilePath, CompletesRelativePaths) {
  CONTINUE_IN_FRESH_PROCESS();
  fs::current_path(R"(C:\windows)");
  StartWinSock();
  const std::pair<const char*, const char*> cases[] = {
      {R"(.\a.txt)", R"(\windows\a.txt)"},
      {R"(..\a)", R"(\windows\..\a)"},
      {"c:./a", R"(c:\windows\a)"},
      {R"(\a.txt)", R"(\a.txt)"},
      {"C:/a", "C:/a"},
      {R"(\\h\s)", R"(\\h\s)"},
  };
  for (const auto& [given, completed] : cases) EXPECT_EQ(FilePath(given).GetPath(), completed);
  fs::current_path(R"(C:\)");
  EXPECT_EQ(FilePath("a").GetPath(), R"(\a)");
}

TEST(FilePath, FindsTheLocalFolderBehindAShare) {
  Testing::AllowFake(L"netapi32");
  CONTINUE_IN_FRESH_PROCESS();
  // A module that is already loaded is found by its name.
  const fs::path netapi = Testing::MakeScratchFolder() / "netapi32.dll";
  fs::copy_file(Testing::BuiltFile("fake_netapi.dll"), netapi);
  ASSERT_TRUE(LoadLibraryW(netapi.c_str()));

  Testing::EventRecorder events;
  const std::tuple<const char*, int, const char*> cases[] = {
      {R"(\\host\books\dir\f.txt)", 0, R"(D:\Books\dir\f.txt)"},
      {R"(\\host\root\f.txt)", 0, R"(D:\f.txt)"},
      {R"(\\host\locked\f.txt)", -12, "kept"},
      {R"(\\host\none\f.txt)", -1, "kept"},
      {R"(C:\f.txt)", -1, "kept"},
  };
  for (const auto& [path, code, expected] : cases) {
    TString local = "kept";
    EXPECT_EQ(FilePath(path).ConvertUNCToLocalPath(local).GetCode(), code) << path;
    EXPECT_EQ(local, expected);
  }
  EXPECT_THAT(events.TakeLines(),
              ElementsAre("MESSAGE LVL_ERROR Got unexpected error 5 in call to NetShareGetInfo for path kept",
                          "MESSAGE LVL_ERROR Got unexpected error 2310 in call to NetShareGetInfo for path kept"));
}

TEST(DiskDevice, DescribesALocalDrive) {
  StartWinSock();
  char host[MAX_PATH];
  ASSERT_EQ(gethostname(host, MAX_PATH), 0);
  EXPECT_EQ(FilePath(R"(C:\a.txt)").GetServerName(), host);

  for (const DiskDevice& drive : {DiskDevice(R"(c:\windows\a.txt)"), DiskDevice('c')}) {
    EXPECT_EQ(drive.GetDriveLetter(), 'C');
    uint64_t free = 0;
    uint64_t total = 0;
    EXPECT_TRUE(drive.GetFreeSpace(free) && drive.GetTotalSpace(total));
    EXPECT_EQ(total, fs::space(R"(C:\)").capacity);
    EXPECT_TRUE(free > 0 && free < total);
  }
  uint64_t free = 1;
  EXPECT_FALSE(DiskDevice("").GetFreeSpace(free));
  EXPECT_EQ(free, 0u);
}

TEST(DiskDevice, DescribesAShare) {
  StartWinSock();
  const char* path = R"(\\localhost\data\x.txt)";
  EXPECT_EQ(FilePath(path).GetServerName(), "localhost");
  EXPECT_EQ(FilePath(path).GetServerAddress(), "127.0.0.1");
  EXPECT_THAT(FilePath(R"(\\127.0.0.1\data)").GetServerName().CStr(), testing::StrNe("127.0.0.1"));
  TString directory = "stale";
  DiskDevice(path).GetCurrentDirectory(directory);
  EXPECT_EQ(directory, "");
  EXPECT_EQ(DiskDevice(path).GetDriveLetter(), 0);
}

}  // namespace
}  // namespace FileSystem
