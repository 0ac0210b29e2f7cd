#include <direct.h>
#include <fcntl.h>
#include <share.h>

#include <ctime>

#include <gmock/gmock.h>

#include "fileaccess/crt_shims.h"
#include "fileaccess/fixtures.h"
#include "fileaccess/path_redirector.h"
#include "fileaccess/win32_shims.h"
#include "platform/file.h"
#include "platform/handle.h"
#include "util/support/events.h"

#define CALLER "caller.cpp", 42

namespace Util {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

// What lies at a path. A File holds "older" and a Written one the shorter "new".
enum State { Nothing, File, ReadOnly, Written, Folder, Other };

void Arrange(const std::string& path, State state) {
  if (state == Folder) fs::create_directories(path);
  if (state == File || state == ReadOnly) Testing::WriteFile(path, "older");
  if (state == ReadOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

State StateOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Nothing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Folder;
  if (attributes & FILE_ATTRIBUTE_READONLY) return ReadOnly;
  const std::string bytes = Testing::ReadFile(path);
  return bytes == "older" ? File : bytes == "new" ? Written : Other;
}

// A path as a caller gives it, and where it is redirected to.
struct Place {
  explicit Place(const std::string& folder) {
    static int count = 0;
    const std::string rest = folder + '\\' + std::to_string(++count) + ".log";
    requested = Testing::ShellFolder(CSIDL_PROGRAM_FILES) + rest;
    real = Testing::LogFolder() + rest;
  }
  operator const char*() const { return requested.c_str(); }

  std::string requested;
  std::string real;
};

bool Fill(int descriptor) { return descriptor != -1 && _write(descriptor, "new", 3) == 3 && _close(descriptor) == 0; }
bool Fill(FILE* stream) { return stream && std::fputs("new", stream) >= 0 && std::fclose(stream) == 0; }
bool Fill(HANDLE file) {
  return file != INVALID_HANDLE_VALUE && Platform::WriteBytes(file, "new") && CloseHandle(file);
}

// Fill, for a file that has to be open for us alone.
bool FillUnshared(int descriptor, const Place& place) {
  return descriptor != -1 && _open(place.real.c_str(), _O_RDONLY) == -1 && Fill(descriptor);
}

// Fill, for a file that others may read while we hold it.
bool FillShared(int descriptor, const Place& place) {
  const int reader = descriptor != -1 ? _open(place.real.c_str(), _O_RDONLY) : -1;
  return reader != -1 && _close(reader) == 0 && Fill(descriptor);
}

constexpr int kCreate = _O_CREAT | _O_WRONLY;  // 257
constexpr int kWritable = _S_IWRITE;           // 128

// Makes one call and tells whether it did its job. `b` serves the shims with two paths.
using Call = bool (*)(const Place& a, const Place& b);
#define CALL(...) []([[maybe_unused]] const Place& a, [[maybe_unused]] const Place& b) -> bool { __VA_ARGS__; }

template <auto shim>
constexpr Call kPlain = CALL(return shim(a, CALLER) == 0);
template <auto shim>
constexpr Call kCanRead = CALL(return shim(a, R_OK, CALLER) == 0);
template <auto shim>
constexpr Call kProtect = CALL(return shim(a, _S_IREAD, CALLER) == 0);
template <auto shim>
constexpr Call kEnter = CALL(return shim(a, CALLER) == 0 && fs::current_path() == a.real && _chdir("C:\\") == 0);
template <auto shim>
constexpr Call kRename = CALL(return shim(a, b, CALLER) == 0);
template <auto shim>
constexpr Call kCreat = CALL(return FillShared(shim(a, kWritable, CALLER), a));
template <auto shim>
constexpr Call kOpen = CALL(return FillShared(shim(a, kCreate, kWritable, CALLER), a));
template <auto shim>
constexpr Call kOpen2 = CALL(return FillShared(shim(a, kCreate, CALLER), a));
template <auto shim>
constexpr Call kSopen = CALL(return FillUnshared(shim(a, kCreate, _SH_DENYRW, kWritable, CALLER), a));
template <auto shim>
constexpr Call kSopen2 = CALL(return FillUnshared(shim(a, kCreate, _SH_DENYRW, CALLER), a));
template <auto shim>
constexpr Call kSopenS = CALL(int fd = 0;
                              return shim(&fd, a, kCreate, _SH_DENYRW, kWritable, CALLER) == 0 && FillUnshared(fd, a));
template <auto shim>
constexpr Call kFopen = CALL(return Fill(shim(a, "w", CALLER)));
template <auto shim>
constexpr Call kFopenS = CALL(FILE* out = nullptr; return shim(&out, a, "w", CALLER) == 0 && Fill(out));
template <auto shim>
constexpr Call kFreopen = CALL(return Fill(shim(a, "w", std::fopen("NUL", "w"), CALLER)));
template <auto shim>
constexpr Call kFreopenS = CALL(FILE* out = nullptr;
                                return shim(&out, a, "w", std::fopen("NUL", "w"), CALLER) == 0 && Fill(out));

template <class Record, int (*shim)(const char*, Record*, const char*, int)>
bool Stat(const Place& a, const Place&) {
  Record record{};
  return shim(a, &record, CALLER) == 0 && record.st_size == 5 && (record.st_mode & _S_IFREG) &&
         std::time(nullptr) - record.st_mtime < 60;
}

enum Shape { Request, RequestPair, Failure, FailurePair, Silent };

struct Shim {
  const char* name;  // as its events give it
  Shape shape;
  const char* detail;  // for a pair, the word for its first path
  State before;
  State after;
  Call call;
  State secondAfter = Nothing;
};

const Shim kRedirectingShims[] = {
    {"_FWCopyFile", FailurePair, "existing", File, File, CALL(return _FWCopyFile(a, b, TRUE, CALLER)), File},
    {"_FWMoveFile", FailurePair, "old", File, Nothing, CALL(return _FWMoveFile(a, b, CALLER)), File},
    {"_FWCreateDirectory", Request, ", ,", Nothing, Folder, CALL(return _FWCreateDirectory(a, nullptr, CALLER))},
    {"_FWCreateDirectoryEx", Request, ", ,", Nothing, Folder,
     CALL(return _FWCreateDirectoryEx("C:\\windows", a, nullptr, CALLER))},
    {"_FWCreateFile", Request, "DesiredAccess, c0000000,", Nothing, Written,
     CALL(return Fill(_FWCreateFile(a, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr, CALLER)))},
    {"_FWRemoveDirectory", Request, ", ,", Folder, Nothing, CALL(return _FWRemoveDirectory(a, CALLER))},
    {"_FWDeleteFile", Failure, ", ,", File, Nothing, CALL(return _FWDeleteFile(a, CALLER))},
    {"_FWDeleteFile", Failure, ", ,", ReadOnly, Nothing, CALL(return _FWForceDeleteFile(a, CALLER))},
    {"_FWFindFirstFile", Failure, ", ,", File, File,
     CALL(WIN32_FIND_DATAA found;
          return Platform::FindHandle(_FWFindFirstFile(a, &found, CALLER)) && found.nFileSizeLow == 5)},
    {"_FWSetFileAttributes", Failure, ", ,", File, ReadOnly,
     CALL(return _FWSetFileAttributes(a, FILE_ATTRIBUTE_READONLY, CALLER))},
    {"_FWFindFirstChangeNotification", Silent, "", Folder, Folder,
     CALL(return bool(
         Platform::KernelHandle(_FWFindFirstChangeNotification(a, FALSE, FILE_NOTIFY_CHANGE_SIZE, CALLER))))},
    {"_FWGetDiskFreeSpaceEx", Silent, "", Folder, Folder,
     CALL(ULARGE_INTEGER total{}; return _FWGetDiskFreeSpaceEx(a, nullptr, &total, nullptr, CALLER) && total.QuadPart)},
    {"_FWGetFileAttributes", Silent, "", File, File,
     CALL(return _FWGetFileAttributes(a, CALLER) != INVALID_FILE_ATTRIBUTES)},
    {"_FWGetFileAttributesEx", Silent, "", File, File,
     CALL(WIN32_FILE_ATTRIBUTE_DATA data;
          return _FWGetFileAttributesEx(a, GetFileExInfoStandard, &data, CALLER) && data.nFileSizeLow == 5)},
    {"_FWSHCreateDirectoryEx", Silent, "", Nothing, Folder,
     CALL(return _FWSHCreateDirectoryEx(nullptr, a, nullptr, CALLER) == ERROR_SUCCESS)},

    {"_FW_access", Request, "mode, 4 ,", File, File, kCanRead<_FW_access>},
    {"_FW_taccess", Request, "mode, 4 ,", File, File, kCanRead<_FW_taccess>},
    {"_FWaccess", Request, "mode, 4 ,", File, File, kCanRead<_FWaccess>},
    {"_FW_access_s", Request, "mode, 4 ,", File, File, kCanRead<_FW_access_s>},
    {"_FW_taccess_s", Request, "mode, 4 ,", File, File, kCanRead<_FW_taccess_s>},
    {"_FW_chdir", Request, ", ,", Folder, Folder, kEnter<_FW_chdir>},
    {"_FW_tchdir", Request, ", ,", Folder, Folder, kEnter<_FW_tchdir>},
    {"_FWchdir", Request, ", ,", Folder, Folder, kEnter<_FWchdir>},
    {"_FW_chmod", Request, "pmode,256 ,", File, ReadOnly, kProtect<_FW_chmod>},
    {"_FW_tchmod", Request, "pmode,256 ,", File, ReadOnly, kProtect<_FW_tchmod>},
    {"_FWchmod", Request, "mode, 256 ,", File, ReadOnly, kProtect<_FWchmod>},
    {"_FW_creat", Request, "mode, 128 ,", Nothing, Written, kCreat<_FW_creat>},
    {"_FW_tcreat", Request, "mode, 128 ,", File, Written, kCreat<_FW_tcreat>},
    {"_FWcreat", Request, "mode, 128,", Nothing, Written, kCreat<_FWcreat>},
    {"_FW_tfopen", Request, "mode, w,", Nothing, Written, kFopen<_FW_tfopen>},
    {"_FWfopen", Request, "mode, w,", Nothing, Written, kFopen<_FWfopen>},
    {"_FW_tfopen_s", Request, "mode, w,", Nothing, Written, kFopenS<_FW_tfopen_s>},
    {"_FWfopen_s", Request, "mode, w,", Nothing, Written, kFopenS<_FWfopen_s>},
    {"_FW_tfreopen", Request, "mode,w ,", Nothing, Written, kFreopen<_FW_tfreopen>},
    {"_FWfreopen", Request, "mode,w ,", Nothing, Written, kFreopen<_FWfreopen>},
    {"_FW_tfreopen_s", Request, "mode,w ,", Nothing, Written, kFreopenS<_FW_tfreopen_s>},
    {"_FWfreopen_s", Request, "mode,w ,", Nothing, Written, kFreopenS<_FWfreopen_s>},
    {"_FW_mkdir", Request, ", ,", Nothing, Folder, kPlain<_FW_mkdir>},
    {"_FW_tmkdir", Request, ", ,", Nothing, Folder, kPlain<_FW_tmkdir>},
    {"_FWmkdir", Request, ", ,", Nothing, Folder, kPlain<_FWmkdir>},
    {"_FW_open", Request, "oflag, 257,", Nothing, Written, kOpen<_FW_open>},
    {"_FW_topen", Request, "oflag, 257,", Nothing, Written, kOpen<_FW_topen>},
    {"_FWopen", Request, "mode, 128,", Nothing, Written, kOpen<_FWopen>},
    {"_FW_open2", Request, "oflag, 257,", Nothing, Written, kOpen2<_FW_open2>},
    {"_FW_topen2", Request, "oflag, 257,", Nothing, Written, kOpen2<_FW_topen2>},
    {"_FWopen2", Request, "mode, 257,", Nothing, Written, kOpen2<_FWopen2>},
    {"_FW_tremove", Request, ", ,", File, Nothing, kPlain<_FW_tremove>},
    {"_FWremove", Request, ", ,", File, Nothing, kPlain<_FWremove>},
    {"_FW_trename", RequestPair, "old", File, Nothing, kRename<_FW_trename>, File},
    {"_FWrename", RequestPair, "old", File, Nothing, kRename<_FWrename>, File},
    {"_FW_rmdir", Request, ", ,", Folder, Nothing, kPlain<_FW_rmdir>},
    {"_FW_trmdir", Request, ", ,", Folder, Nothing, kPlain<_FW_trmdir>},
    {"_FWrmdir", Request, ", ,", Folder, Nothing, kPlain<_FWrmdir>},
    {"_FW_sopen", Request, "mode, 257,", Nothing, Written, kSopen<_FW_sopen>},
    {"_FW_tsopen", Request, "mode, 257,", Nothing, Written, kSopen<_FW_tsopen>},
    {"_FWsopen", Request, "mode, 128,", Nothing, Written, kSopen<_FWsopen>},
    {"_FW_sopen2", Request, "mode, 257,", Nothing, Written, kSopen2<_FW_sopen2>},
    {"_FW_tsopen2", Request, "mode, 257,", Nothing, Written, kSopen2<_FW_tsopen2>},
    {"_FWsopen2", Request, "mode, 257,", Nothing, Written, kSopen2<_FWsopen2>},
    {"_FW_sopen_s", Request, "mode, 257,", Nothing, Written, kSopenS<_FW_sopen_s>},
    {"_FW_tsopen_s", Request, "mode, 257,", Nothing, Written, kSopenS<_FW_tsopen_s>},
    {"_FW_stat", Request, ", ,", File, File, Stat<struct _stat32, _FW_stat>},
    {"_FW_tstat", Request, ", ,", File, File, Stat<struct _stat32, _FW_tstat>},
    {"_FW_stat", Request, ", ,", File, File, Stat<struct _stat64i32, _FW_stat>},
    {"_FW_tstat", Request, ", ,", File, File, Stat<struct _stat64i32, _FW_tstat>},
    {"_FW_unlink", Request, ", ,", File, Nothing, kPlain<_FW_unlink>},
    {"_FW_tunlink", Request, ", ,", File, Nothing, kPlain<_FW_tunlink>},
    {"_FWunlink", Request, ", ,", File, Nothing, kPlain<_FWunlink>},
};

Texts ExpectedEvents(const Shim& shim, const Place& a, const Place& b, bool failed) {
  const std::string request = std::string("MESSAGE LVL_INFO_DETAIL ,") + shim.name;
  const std::string failure = std::string("CHECKPOINT LVL_NA ,") + shim.name;
  const std::string source = "  source, caller.cpp,line, 42";
  const std::string one = ", Original,\"" + a.requested + "\",Redirected ,\"" + a.real + "\" ," + shim.detail + source;
  const auto ofPair = [&](const std::string& word, const Place& place) {
    return ", " + word + " Original,\"" + place.requested + "\", " + word + " Redirected ,\"" + place.real + "\" ,, ," +
           source;
  };
  if (shim.shape == Request) return {request + one};
  if (shim.shape == RequestPair) return {request + ofPair(shim.detail, a), request + ofPair("new", b)};
  if (shim.shape == Silent || !failed) return {};
  if (shim.shape == Failure) return {failure + one + ", Error:3"};
  return {failure + ofPair(shim.detail, a), failure + ofPair("new", b), "CHECKPOINT LVL_NA  -- failed:3"};
}

class Shims : public testing::Test {
 protected:
  Shims() {
    PathRedirector::Instance().SetEnabled(true);
    fs::create_directories(Testing::LogFolder() + "shims");
  }
  ~Shims() override { PathRedirector::Instance().SetEnabled(false); }

  // Also checks that the events name the shim as their source.
  Texts EventsOf(const std::string& name) {
    Texts lines;
    for (const OpsStoredEvent& event : events.Take()) {
      EXPECT_STREQ(event.location.file, "src\\fileaccreplace");
      EXPECT_EQ(event.location.function, "Util::" + name);
      EXPECT_THAT(event.location.signature, testing::HasSubstr("Util::" + name + "("));
      lines.push_back(testing::PrintToString(event));
    }
    return lines;
  }

  Testing::EventRecorder events;
};

TEST_F(Shims, WorkAtTheRedirectedPlace) {
  for (const Shim& shim : kRedirectingShims) {
    SCOPED_TRACE(shim.name);
    const Place a("shims");
    const Place b("shims");
    Arrange(a.real, shim.before);
    errno = EDOM;  // a stale error must not come back as the result
    EXPECT_TRUE(shim.call(a, b));
    EXPECT_EQ(EventsOf(shim.name), ExpectedEvents(shim, a, b, false));
    EXPECT_EQ(StateOf(a.real), shim.after);
    EXPECT_EQ(StateOf(b.real), shim.secondAfter);
  }
}

TEST_F(Shims, LeaveTheErrorOfTheFailedCall) {
  for (const Shim& shim : kRedirectingShims) {
    SCOPED_TRACE(shim.name);
    const std::string_view name = shim.name;
    if (name == "_FWSHCreateDirectoryEx") continue;  // it would make the missing folder
    const Place a("missing");
    const Place b("missing");
    errno = 0;
    SetLastError(0);
    const bool succeeded = shim.call(a, b);
    const DWORD lastError = GetLastError();
    const int errorNumber = errno;

    EXPECT_FALSE(succeeded);
    EXPECT_EQ(lastError, DWORD{ERROR_PATH_NOT_FOUND});
    const bool ofTheRunTime = !std::isupper(name[3]);
    EXPECT_TRUE(!ofTheRunTime || errorNumber == ENOENT) << errorNumber;
    EXPECT_EQ(EventsOf(shim.name), ExpectedEvents(shim, a, b, true));
  }
}

template <class Record, intptr_t (*shim)(const char*, Record*, const char*, int)>
bool Find(const Place& a, const Place&) {
  Record found{};
  const intptr_t search = shim(a, &found, CALLER);
  return search != -1 && _findclose(search) == 0 && found.size == 5 && fs::path(a.requested).filename() == found.name;
}

template <auto shim>
constexpr Call kFullPath = CALL(char out[MAX_PATH]; return a.requested == shim(out, a, MAX_PATH, CALLER));

struct PassingShim {
  const char* name;
  const char* text;  // between the name and " on line"; %s is the requested path
  Call call;
};

const PassingShim kPassingShims[] = {
    {"_FWCreateNamedPipe", R"(("\\.\pipe\a.log");)",
     CALL(const char* name = R"(\\.\pipe\a.log)";
          const Platform::KernelHandle pipe(_FWCreateNamedPipe(name, PIPE_ACCESS_DUPLEX, 0, 1, 9, 9, 0, {}, CALLER));
          return WaitNamedPipeA(name, 1000))},
    {"_FW_findfirst", R"(("%s"); w/ _finddata32_t *fileinfo)", Find<_finddata32_t, _FW_findfirst>},
    {"_FW_tfindfirst", R"(("%s"); w/ _finddata32_t *fileinfo)", Find<_finddata32_t, _FW_tfindfirst>},
    {"_FW_findfirst", R"(("%s"); w/ _finddata64i32_t *fileinfo)", Find<_finddata64i32_t, _FW_findfirst>},
    {"_FW_tfindfirst", R"(("%s"); w/ _finddata64i32_t *fileinfo )", Find<_finddata64i32_t, _FW_tfindfirst>},
    {"_FW_fullpath", R"((relpath="%s");)", kFullPath<_FW_fullpath>},
    {"_FW_tfullpath", R"((relpath="%s");)", kFullPath<_FW_tfullpath>},
    {"_FW_tmakepath_s", R"x((drive="(null)", dir="d", fname="n", ext="e");)x",
     CALL(char out[9];
          return _FW_tmakepath_s(out, 9, nullptr, "d", "n", "e", CALLER) == 0 && std::string(out) == "d\\n.e")},
    {"_FW_tmktemp_s", R"(("tXXXXXX");)",
     CALL(char name[] = "tXXXXXX"; return _FW_tmktemp_s(name, 8, CALLER) == 0 && name[6] != 'X')},
    {"_FW_tsplitpath_s", R"((path="%s");)",
     CALL(char out[99]; return _FW_tsplitpath_s(a, nullptr, 0, out, 99, nullptr, 0, nullptr, 0, CALLER) == 0 &&
                               std::string(out) == R"(\Program Files\passing\)")},
};

TEST_F(Shims, ThatOnlyPublishWorkAtTheCallersPlace) {
  for (const PassingShim& shim : kPassingShims) {
    SCOPED_TRACE(shim.name);
    const Place a("passing");
    Arrange(a.requested, File);
    EXPECT_TRUE(shim.call(a, a));
    EXPECT_THAT(EventsOf(shim.name),
                ElementsAre(std::string("MESSAGE LVL_INFO_DETAIL ,") + shim.name +
                            Platform::Format(shim.text, a.requested.c_str()) + " on line caller.cpp-42"));
  }
}

TEST_F(Shims, ThatOnlyPublishLeaveTheErrorOfTheFailedCall) {
  for (const PassingShim& shim : kPassingShims) {
    if (!std::string_view(shim.name).ends_with("findfirst")) continue;
    SCOPED_TRACE(shim.name);
    const Place a("missing");
    errno = 0;
    SetLastError(0);
    const bool found = shim.call(a, a);
    const std::pair errors(GetLastError(), errno);
    EXPECT_FALSE(found);
    EXPECT_EQ(errors, std::pair(DWORD{ERROR_PATH_NOT_FOUND}, ENOENT));
  }

  const auto makePipe = [] {
    return _FWCreateNamedPipe(R"(\\.\pipe\one)", PIPE_ACCESS_DUPLEX, 0, 1, 9, 9, 0, {}, CALLER);
  };
  const Platform::KernelHandle onlyInstance(makePipe());
  EXPECT_EQ(makePipe(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PIPE_BUSY});
}

TEST_F(Shims, ShellExecuteStartsTheCallersFile) {
  // Redirected, a bare name would become one in the current directory, and would not be searched for.
  const std::string made = Testing::ScratchFolder() + "made";
  const HINSTANCE result =
      _FWShellExecute(nullptr, "open", "cmd.exe", ("/c mkdir " + made).c_str(), nullptr, SW_HIDE, CALLER);
  ASSERT_GT(reinterpret_cast<INT_PTR>(result), 32);
  for (int wait = 0; wait < 600 && StateOf(made) != Folder; ++wait) Sleep(50);
  EXPECT_EQ(StateOf(made), Folder);
  EXPECT_THAT(events.TakeLines(), ElementsAre());
}

TEST_F(Shims, TakeNullTexts) {
  FILE* stream = nullptr;
  EXPECT_NE(_FW_tfopen_s(&stream, nullptr, "r", nullptr, 7), 0);
  EXPECT_NE(_FW_tfopen_s(&stream, nullptr, nullptr, nullptr, 7), 0);
  EXPECT_THAT(events.TakeMessages(),
              ElementsAre(R"(,_FW_tfopen_s, Original,"",Redirected ,"" ,mode, r,  source, (null),line, 7)",
                          R"(,_FW_tfopen_s, Original,"",Redirected ,"" ,mode, (null),  source, (null),line, 7)"));
}

}  // namespace
}  // namespace Util
