#include <gmock/gmock.h>

#include "fileaccess/directories.h"
#include "fileaccess/file_info.h"
#include "fileaccess/file_readers.h"
#include "fileaccess/fixtures.h"
#include "fileaccess/path_redirector.h"
#include "fileaccess/printing_support.h"
#include "fileaccess/stream.h"
#include "platform/handle.h"
#include "support/process.h"
#include "util/status_report.h"
#include "util/support/events.h"

namespace FileSystem {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Testing::WriteFile;
using Util::Status;
using Util::TString;

class FileUtilities : public testing::Test {
 protected:
  const char* In(const std::string& name) { return (path = folder + name).c_str(); }
  const char* FileWith(std::string_view bytes) {
    WriteFile(In("file.txt"), bytes);
    return path.c_str();
  }

  const std::string folder = Testing::ScratchFolder();
  std::string path;
  Testing::EventRecorder events;
};

TEST_F(FileUtilities, MakeDirectoryCreatesAllButTheLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(a\b\file.log)", R"(a\b)"}, {R"(a\b\file.log)", R"(a\b)"}, {R"(c\d\)", R"(c\d)"}, {"e/f/g", R"(e\f)"}};
  for (const auto& [given, made] : cases) {
    EXPECT_EQ(MakeDirectory(In(given)).GetCode(), 0) << given;
    EXPECT_TRUE(fs::is_empty(folder + made));
  }
  EXPECT_EQ(MakeDirectory((R"(\\?\)" + folder + R"(h\i\f.log)").c_str()).GetCode(), 0);
  EXPECT_TRUE(fs::is_directory(folder + R"(h\i)"));

  WriteFile(In("file"), "");
  for (const std::string& bad : {std::string("file.log"), folder + R"(file\x\f.log)", std::string(R"(Q:\f.log)"),
                                 folder + R"(long\)" + std::string(300, 'x') + R"(\f.log)"})
    EXPECT_EQ(MakeDirectory(bad.c_str()).GetCode(), -1) << bad;
  EXPECT_FALSE(fs::exists(folder + "long"));

  events.Take();
  EXPECT_EQ(MakeDirectory(nullptr).GetCode(), -1);
  EXPECT_THAT(events.TakeMessages(),
              ElementsAre("Function Entered: FileSystem::MakeDirectory", StartsWith("Status Reported: Failed"),
                          "Function Exited: FileSystem::MakeDirectory"));
}

TEST_F(FileUtilities, ListAndDeleteFiles) {
  for (const char* name : {"a.ops", "b.ops", "c.txt", R"(sub\d.ops)"}) WriteFile(In(name), "");
  std::vector<TString> paths{"stale"};
  EXPECT_EQ(FindFiles(In("*.ops"), paths), 2);
  EXPECT_THAT(paths, testing::UnorderedElementsAre(TString(folder + "a.ops"), TString(folder + "b.ops")));
  EXPECT_EQ(FindFiles(In("*.none"), paths), 0);
  EXPECT_THAT(paths, IsEmpty());

  EXPECT_TRUE(DeleteFileInDirectory(folder.c_str(), "a.ops"));
  EXPECT_FALSE(fs::exists(In("a.ops")));
  EXPECT_FALSE(DeleteFileInDirectory(folder.c_str(), "a.ops"));
  EXPECT_FALSE(DeleteFileInDirectory("", In("b.ops")));

  DWORD result = 1;
  EXPECT_TRUE(DeleteDirectory(In("sub"), result));
  EXPECT_FALSE(fs::exists(In("sub")));
  EXPECT_FALSE(DeleteDirectory(In("sub"), result));
  EXPECT_NE(result, 0u);
  EXPECT_FALSE(DeleteDirectory("", result));
}

TEST_F(FileUtilities, DescribeVolumesVersionsAndNames) {
  const std::tuple<const char*, FileSystemFormat, int> volumes[] = {
      {R"(c:\no\such.txt)", FileSystemFormat::NTFS, 0},
      {R"(DATA\X.TXT)", FileSystemFormat::Unknown, -1},
      {"C:", FileSystemFormat::Unknown, -1},
      {R"(\\?\C:\x)", FileSystemFormat::NTFS, 0},
      {R"(Q:\)", FileSystemFormat::Unknown, -1},
  };
  for (const auto& [volume, format, code] : volumes) {
    EXPECT_EQ(GetFileSystemFormat(volume), format) << volume;
    EXPECT_EQ(Util::GetLastReportedStatus().GetCode(), code) << volume;
  }

  uint16_t version[4] = {};
  EXPECT_TRUE(GetFileVersion(Testing::ThisProgram().string().c_str(), version, version + 1, version + 2, version + 3));
  EXPECT_FALSE(GetFileVersion(FileWith("text"), version, nullptr, nullptr, nullptr));
  EXPECT_THAT(version, ElementsAre(1, 20, 300, 40000));

  events.Take();
  TString name = R"(a\b/c:d*e?f"g<h>i|j.txt)";
  EXPECT_TRUE(SanitizeFileName(name));
  EXPECT_FALSE(SanitizeFileName(name));
  EXPECT_EQ(name, "abcdefghij.txt");
  EXPECT_THAT(events.TakeLines(), ElementsAre("CHECKPOINT LVL_NA Sanitizing file name by removing special character"));
}

TEST_F(FileUtilities, ReadWholeFiles) {
  const std::string bytes = std::string("a\r\n\0\x1a", 5) + std::string(10000, 'b');
  for (const std::string& content : {bytes, std::string()}) {
    unsigned char* buffer = nullptr;
    uint64_t size = 1;
    ASSERT_EQ(ReadBinaryFile(FileWith(content), &buffer, &size).GetCode(), 0);
    EXPECT_EQ(std::string(buffer, buffer + size), content);
    Util::MemoryManager()->FreePtr(buffer);
  }

  TString text = "abc";
  EXPECT_EQ(ReadTextFile(FileWith("d\r\n" + std::string(10000, 'e')), text).GetCode(), 0);
  EXPECT_EQ(text.CStr(), "abcd\n" + std::string(10000, 'e'));
}

TEST_F(FileUtilities, AFileThatCannotBeReadToItsEndGivesNoImage) {
  FileWith("bytes");
  {
    const Stream writeOnly(std::fopen(path.c_str(), "ab"));
    FileImage image;
    EXPECT_TRUE(ReadImage(writeOnly.get(), image).IsFailed());
    EXPECT_FALSE(image.bytes);
  }

  // Sparse, and far larger than any memory.
  {
    const Platform::KernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    const LARGE_INTEGER end{.QuadPart = int64_t{8} << 40};
    ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get()));
  }
  unsigned char* buffer = nullptr;
  uint64_t size = 7;
  EXPECT_EQ(ReadBinaryFile(path.c_str(), &buffer, &size).GetCode(), Status::kInsufficientMemory);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 7u);
  fs::remove(path);
}

TEST_F(FileUtilities, ReadersFollowRedirectionButNameTheCallersPath) {
  const std::string programs = Testing::ShellFolder(CSIDL_PROGRAM_FILES);
  WriteFile(Testing::LogFolder() + "read.log", "moved");
  PathRedirector::Instance().SetEnabled(true);
  TString text;
  EXPECT_EQ(ReadTextFile((programs + "read.log").c_str(), text).GetCode(), 0);
  const Status missing = ReadTextFile((programs + "unread.log").c_str(), text);
  std::vector<TString> found;
  const int count = FindFiles((programs + "rea?.log").c_str(), found);
  PathRedirector::Instance().SetEnabled(false);

  EXPECT_EQ(count, 1);
  EXPECT_THAT(found, ElementsAre(TString(programs + "read.log")));

  EXPECT_EQ(text, "moved");
  EXPECT_EQ(missing.GetCode(), -8);
  EXPECT_EQ(missing.GetText().CStr(), "Could not open file " + programs + "unread.log");
}

TEST_F(FileUtilities, ListFilesGiveARowPerLine) {
  const char* file = FileWith("#x\r\n\r\na,,b\r\n\r\r\n #,c\r\r\nlast");
  ListRows rows{{"kept"}};
  EXPECT_EQ(ReadListFile(file, '#', ",", rows).GetCode(), 0);
  EXPECT_EQ(rows, (ListRows{{"kept"}, {"a", "b"}, {}, {" #", "c"}, {"last"}}));

  rows.clear();
  EXPECT_EQ(ReadListFile(file, '#', nullptr, rows).GetCode(), 0);
  EXPECT_EQ(rows, (ListRows{{"a,,b"}, {""}, {" #,c"}, {"last"}}));

  std::vector<TString> lines{"stale"};
  EXPECT_EQ(ReadLines(file, '#', lines).GetCode(), 0);
  EXPECT_THAT(lines, ElementsAre("a,,b", " #,c", "last"));
}

TEST_F(FileUtilities, AnOverLongLineEndsAListFile) {
  for (const char* end : {"", "\r\n"}) {
    ListRows rows;
    EXPECT_EQ(ReadListFile(FileWith(std::string(4094, 'x') + end), '#', ",", rows).GetCode(), 0);
    EXPECT_EQ(rows, (ListRows{{TString(std::string(4094, 'x'))}}));

    for (const size_t length : {4095, 9000}) {
      rows.clear();
      const Status status = ReadListFile(FileWith("first\n" + std::string(length, 'x') + end), '#', ",", rows);
      EXPECT_EQ(status.GetCode(), -9);
      EXPECT_EQ(status.GetText(), "Exceeded internal buffer length");
      EXPECT_EQ(rows, (ListRows{{"first"}}));
      EXPECT_THAT(events.TakeMessages(Util::MESSAGE), ElementsAre("File " + path + " had line longer than 4096"));
    }
  }
}

TEST_F(FileUtilities, TempFolderAccessIsGrantedOnlyByACommandThatSucceeds) {
  Testing::AllowFake(L"cacls.exe");
  CONTINUE_IN_FRESH_PROCESS();
  bool granted = true;
  SetEnvironmentVariableA("Temp", folder.c_str());
  EXPECT_TRUE(GiveFullAccessToTempFolder(granted, true));
  EXPECT_FALSE(granted);
  EXPECT_TRUE(fs::exists(In("FW$Print$Test")));

  // Removed first, because the file is a hard link that other prefixes share.
  const std::string cacls = Testing::ShellFolder(CSIDL_SYSTEM) + "cacls.exe";
  fs::remove(cacls);
  SetEnvironmentVariableA("Temp", R"(C:\no such\)");
  EXPECT_FALSE(GiveFullAccessToTempFolder(granted, false));
  EXPECT_THAT(events.TakeMessages(), ElementsAre(StartsWith("CreateProcess. Windows Error Code:2. Reason: ")));

  fs::copy_file(Testing::BuiltFile("fake_cacls.exe"), cacls);
  char absolute[MAX_PATH];
  const std::tuple<const char*, const char*, bool> cases[] = {
      {R"(C:\no such\)", R"(C:\no such\)", true},
      {R"(C:\x" "y)", R"(C:\x" "y)", true},
      {"/p", _fullpath(absolute, "/p", MAX_PATH), false},
  };
  for (const auto& [temp, argument, succeeds] : cases) {
    SetEnvironmentVariableA("Temp", temp);
    SetEnvironmentVariableA("FAKE_CACLS_EXIT", succeeds ? "0" : "5");
    EXPECT_EQ(GiveFullAccessToTempFolder(granted, false), succeeds) << temp;
    EXPECT_EQ(granted, succeeds);
    EXPECT_EQ(Testing::ReadFile(R"(C:\cacls.txt)"),
              Platform::Format("[%s][/e][/c][/t][/g][%s:f]", argument, std::getenv("USERNAME")));
  }
}

TEST_F(FileUtilities, TheSwitchFileIsReadOnceAndOnlyWhenAskedFor) {
  const fs::path program = folder + "client.exe";
  if (!Testing::InFreshProcess()) Testing::CopyThisProgram(program);
  CONTINUE_IN_FRESH_PROCESS(program);
  const fs::path switches = Testing::ThisProgram().parent_path() / R"(components\Services\XPSPrinterSettings.dat)";
  WriteFile(switches, "[XPSPRINTERSETTINGS]\r\nDISABLE_TEMPFOLDER_ACCESSCHANGE=1\r\nDISABLE_SPOOLERSERVICE=1\r\n");
  SetEnvironmentVariableA("Temp", folder.c_str());

  bool granted = false;
  for (int call = 0; call < 2; ++call) {
    EXPECT_FALSE(GiveFullAccessToTempFolder(granted, true));
    EXPECT_EQ(StartWinService("spooler", "Printing:", true).GetCode(), -1);
    fs::remove(switches);
  }
  EXPECT_THAT(events.TakeMessages(Util::CHECKPOINT),
              ElementsAre("doing temp folder access check is disabled through OCD",
                          "doing auto spooler service start is disabled through OCD"));

  EXPECT_TRUE(GiveFullAccessToTempFolder(granted, false));
  EXPECT_EQ(StartWinService("PlugPlay", "Printing:", true).GetCode(), 0);
  EXPECT_THAT(events.TakeMessages(Util::CHECKPOINT),
              ElementsAre("Printing: PlugPlay service will be started if it is off.", "PlugPlay service starting..."));
}

TEST_F(FileUtilities, AStoppedServiceIsStarted) {
  const Platform::ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  const Platform::ServiceHandle spooler(OpenServiceA(manager.Get(), "spooler", SERVICE_QUERY_STATUS));
  SERVICE_STATUS status{};
  ASSERT_TRUE(QueryServiceStatus(spooler.Get(), &status));
  ASSERT_EQ(status.dwCurrentState, DWORD{SERVICE_STOPPED});

  EXPECT_EQ(StartWinService("spooler").GetCode(), 0);
  ASSERT_TRUE(QueryServiceStatus(spooler.Get(), &status));
  EXPECT_NE(status.dwCurrentState, DWORD{SERVICE_STOPPED});
}

TEST_F(FileUtilities, AServiceThatCannotBeOpenedOrStartedIsReported) {
  EXPECT_EQ(StartWinService(nullptr, nullptr, false).GetCode(), -3);
  EXPECT_EQ(StartWinService("nothing", nullptr, false).GetCode(), -1);
  EXPECT_THAT(events.TakeMessages(Util::MESSAGE),
              ElementsAre(StartsWith("StartWinService failed.. Windows Error Code:1060. Reason: "),
                          "nothing service not accessible. Error=1060"));

  const Platform::ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE));
  ASSERT_TRUE(Platform::ServiceHandle(CreateServiceA(manager.Get(), "off", nullptr, 0, SERVICE_WIN32_OWN_PROCESS,
                                                     SERVICE_DISABLED, 0, In("none.exe"), {}, {}, {}, {}, {})));
  EXPECT_EQ(StartWinService("off").GetCode(), -1);
  EXPECT_THAT(events.TakeMessages(Util::MESSAGE),
              ElementsAre("Error starting off service. StartService is failing. Last Error = 1058"));
}

}  // namespace
}  // namespace FileSystem
