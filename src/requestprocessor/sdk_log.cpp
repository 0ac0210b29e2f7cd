#include "requestprocessor/sdk_log.h"

#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/file.h"
#include "platform/folders.h"
#include "platform/lifetime.h"
#include "platform/module.h"
#include "platform/text.h"
#include "requestprocessor/sdk_config.h"

namespace {

using Platform::KernelHandle;
using Clock = std::chrono::steady_clock;

constexpr char kLogName[] = "fwsdklog.txt";
constexpr char kOldLogName[] = "fwsdkold.txt";
constexpr DWORD kRolloverSize = 50000;
constexpr DWORD kCopyBlockSize = 2048;

// Any process may take the machine-wide lock and keep it, so each take waits this long at most and nothing adds up
// across takes. Writers that are only writing a line hold it for far less; one that holds it longer is rolling the log
// over, stopped, or not one of ours, and what cannot wait for it is put off rather than done without it.
constexpr DWORD kLockWaitMs = 20;
// The most bytes of lines that a process keeps while the lock is busy. A line past it is written without the lock.
constexpr size_t kKeptBound = size_t{1} << 20;
// What a process needs of the log's lock: to wait for it and to release it. Every account may do both, because
// services and the clients of every user write the same log.
constexpr DWORD kLockRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;
constexpr wchar_t kLockSecurity[] = L"D:(A;;0x00100001;;;WD)";
static_assert(kLockRights == 0x00100001);

constexpr std::pair<const char*, SdkLogLevel> kLevelNames[] = {
    {"VERBOSE", SdkLogLevel::Verbose}, {"DEBUG", SdkLogLevel::Debug},     {"INFO", SdkLogLevel::Info},
    {"ERROR", SdkLogLevel::Error},     {"WARNING", SdkLogLevel::Warning},
};

// Lines that found the machine-wide lock busy, waiting for a turn that has it.
struct KeptLines {
  std::string bytes;  // whole lines, line ends included, in the order of the calls
  uint64_t lines = 0;
  Clock::time_point since;  // when the oldest of them was kept
  // The log object that the last of them was kept through. Its file and mutex stay open for the process-end write,
  // which may open nothing.
  std::shared_ptr<const SdkLogFile> through;
};

struct SharedLog {
  // Held for every write, open, close and the process-end write, outside the machine-wide lock of the log file.
  std::mutex lock;
  std::shared_ptr<SdkLogFile> instance;
  KeptLines kept;
  SdkLogCounters counters;
};

SharedLog& Shared() {
  static Platform::Immortal<SharedLog> shared;
  return *shared;
}

SdkLogLevel ConfiguredLevel() {
  sdk_string text;
  if (SDKConfig::Instance()->GetLogLevel(text)) {
    for (const auto& [name, level] : kLevelNames) {
      if (text.compare_no_case(name) == 0) return level;
    }
  }
  return SdkLogLevel::Info;
}

KernelHandle OpenShared(const std::string& path, DWORD access, DWORD disposition) {
  return KernelHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsOversized(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA file;
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file) &&
         (file.nFileSizeHigh != 0 || file.nFileSizeLow > kRolloverSize);
}

[[nodiscard]] bool CutToNothing(HANDLE file) {
  return SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Copies the log into fwsdkold.txt and cuts it right after the read that finds its end, through the handle that was
// read, so that the cut takes only what was copied even from a log of gigabytes. A copy that fails cuts nothing.
[[nodiscard]] bool RollOver(const std::string& logPath, const std::string& oldPath) {
  const KernelHandle log = OpenShared(logPath, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  if (!log) return false;
  const KernelHandle old = OpenShared(oldPath, GENERIC_WRITE, CREATE_ALWAYS);
  if (!old) return false;

  char block[kCopyBlockSize];
  for (DWORD size = 0; ReadFile(log.Get(), block, sizeof block, &size, nullptr);) {
    if (size == 0) return CutToNothing(log.Get());
    if (!Platform::WriteBytes(old.Get(), {block, size})) break;
  }
  return false;
}

// One name for every spelling of the log's full path, in the namespace that all sessions share.
std::wstring LockNameOf(const std::string& path) {
  const std::wstring given = Platform::ToWide(path);
  std::wstring full(MAX_PATH, L'\0');
  const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  full = length > 0 && length < full.size() ? full.substr(0, length) : given;
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  std::ranges::replace(full, L'\\', L'/');
  return L"Global\\Varnik.Fenwold.SdkLog:" + full;
}

bool IsTaken(DWORD outcome) { return outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED; }

// Holds a working machine-wide lock for one step, when it can be had within the wait. A lock left by a process that
// died holding it is taken over: that process can write no more.
class LockHold {
 public:
  LockHold(HANDLE mutex, DWORD waitMs) : mutex_(mutex), held_(mutex && IsTaken(WaitForSingleObject(mutex, waitMs))) {}
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;
  ~LockHold() {
    if (held_) ReleaseMutex(mutex_);
  }

  explicit operator bool() const { return held_; }

 private:
  const HANDLE mutex_;
  const bool held_;
};

// Writes the kept lines and then the line, if any, in one write. The line joins them first, which leaves them kept as
// they were if memory runs out; the buffer is then emptied before the write, so that no line is written twice. The
// caller holds the in-process lock.
void WriteAfterKept(HANDLE file, std::string_view line, bool underLock) {
  SharedLog& shared = Shared();
  KeptLines& kept = shared.kept;
  const bool anyKept = !kept.bytes.empty();
  kept.bytes += line;
  const std::string bytes = std::exchange(kept.bytes, {});
  const uint64_t lines = std::exchange(kept.lines, 0) + (line.empty() ? 0 : 1);
  if (anyKept) {
    const auto keptFor = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kept.since);
    shared.counters.longestKeptUs = std::max(shared.counters.longestKeptUs, static_cast<int64_t>(keptFor.count()));
  }
  if (!underLock) shared.counters.linesWithoutLock += lines;
  if (!bytes.empty()) std::ignore = Platform::WriteBytes(file, bytes);
  kept.through.reset();
}

template <class Write>
void WithLog(Write write) noexcept {
  try {
    write(*SdkLogFile::Instance());
  } catch (...) {
    // There is nowhere left to report that the log has failed.
  }
}

}  // namespace

std::shared_ptr<SdkLogFile> SdkLogFile::Instance() {
  if (const std::lock_guard guard(Shared().lock); Shared().instance) return Shared().instance;

  // First, because the settings store imports fwsdk.ini into this folder only if that exists.
  const std::string folder = GetSdkLogDirectory().str();
  // Not under the lock: the settings store may call the host, and the client may call us again while it waits.
  const bool sizeLimited = SDKConfig::Instance()->IsLogSizeLimited();
  const SdkLogLevel level = ConfiguredLevel();

  const std::lock_guard guard(Shared().lock);
  if (!Shared().instance) Shared().instance.reset(new SdkLogFile(folder, sizeLimited, level));
  return Shared().instance;
}

void SdkLogFile::DeleteInstance() {
  const std::lock_guard guard(Shared().lock);
  // A copy, so that the log object outlives the hold of its mutex.
  if (const auto keptThrough = Shared().kept.through) {
    if (const LockHold held(keptThrough->lock_.mutex.Get(), kLockWaitMs); held) {
      WriteAfterKept(keptThrough->file_.Get(), {}, true);
    }
  }
  Shared().instance.reset();
}

SdkLogCounters SdkLogFile::Counters() {
  const std::lock_guard guard(Shared().lock);
  SdkLogCounters counters = Shared().counters;
  counters.keptNow = Shared().kept.bytes.size();
  return counters;
}

// None to be had when the name is taken by an object of another kind or by a mutex closed to this account.
SdkLogFile::MachineLock SdkLogFile::OpenMachineLock(const std::string& path) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  Platform::UniqueHandle<PSECURITY_DESCRIPTOR, LocalFree> security;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kLockSecurity, SDDL_REVISION_1, security.Put(), nullptr)) {
    attributes.lpSecurityDescriptor = security.Get();
  }
  KernelHandle mutex(CreateMutexExW(&attributes, LockNameOf(path).c_str(), 0, kLockRights));
  const DWORD error = mutex ? ERROR_SUCCESS : GetLastError();
  return {std::move(mutex), error == ERROR_INVALID_HANDLE || error == ERROR_ACCESS_DENIED};
}

SdkLogFile::SdkLogFile(const std::string& folder, bool sizeLimited, SdkLogLevel level)
    : lock_(OpenMachineLock(folder + kLogName)), file_(OpenWithRollover(folder, sizeLimited)), level_(level) {}

// Another process may be writing or rolling the same file over, so the size check, the copy and the cut are one step
// under the file's lock, and no line is written between them. The lines kept while the lock was busy go first, so
// that they are not written after later lines of this process. A lock that a peer keeps puts the roll-over off to a
// later open that has it: the peer may be in the middle of a roll-over itself, and a second one would empty
// fwsdkold.txt and cut the lines written since the first. Only where no mutex can be had at all is the log rolled
// over without it, as it would be with no lock.
KernelHandle SdkLogFile::OpenWithRollover(const std::string& folder, bool sizeLimited) const {
  const std::string path = folder + kLogName;
  KernelHandle file = Platform::OpenLogFile(path);
  if (!file) return file;
  const auto oversized = [&] { return sizeLimited && IsOversized(path); };
  if (lock_.mutex) {
    if (const LockHold held(lock_.mutex.Get(), kLockWaitMs); held) {
      WriteAfterKept(file.Get(), {}, true);
      if (oversized()) std::ignore = RollOver(path, folder + kOldLogName);
    } else if (oversized()) {
      ++Shared().counters.rollOversPutOff;
    }
  } else if (lock_.noneToBeHad && oversized()) {
    std::ignore = RollOver(path, folder + kOldLogName);
  }
  // Each write through this handle goes to the end of the file, so it serves as well after the cut.
  return file;
}

void SdkLogFile::Info(const char* source, std::string_view message) { WriteEntry('I', source, message, S_OK); }

void SdkLogFile::Warning(const char* source, std::string_view message, HRESULT hr) {
  WriteEntry('W', source, message, hr);
}

void SdkLogFile::Error(const char* source, std::string_view message, HRESULT hr) {
  WriteEntry('E', source, message, hr);
}

void SdkLogFile::Debug(const char* source, std::string_view message, HRESULT hr) {
  if (IsDebugEnabled()) WriteEntry('D', source, message, hr);
}

void SdkLogFile::Verbose(const char* source, std::string_view message, HRESULT hr) {
  if (IsVerboseEnabled()) WriteEntry('V', source, message, hr);
}

void SdkLogFile::DebugNumber(sdk_string& text, int64_t number, const char* source) {
  if (IsDebugEnabled()) Debug(source, text.append(std::to_string(number).c_str()));
}

void SdkLogFile::EmptyLine() { WriteLine({}); }

void SdkLogFile::WriteEntry(char letter, const char* source, std::string_view message, HRESULT hr) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string line = Platform::Format("%d%02d%02d.%02d%02d%02d\t%c\t%lu\t", now.wYear, now.wMonth, now.wDay, now.wHour,
                                      now.wMinute, now.wSecond, letter, GetCurrentProcessId());
  if (source) line.append(source).append("\t");
  line += message;
  if (hr != S_OK) line += Platform::Format(" HRESULT=%#lx", hr);
  WriteLine(line);
}

// A line that cannot have the lock, because it is busy or because this log object could not open it, is kept for a
// turn that has it. Only where no mutex can be had at all is it written without one.
void SdkLogFile::WriteLine(std::string_view text) {
  if (!file_) return;
  std::string bytes = Platform::LogLineBytes(text);
  const std::lock_guard guard(Shared().lock);
  if (lock_.noneToBeHad) {
    WriteAfterKept(file_.Get(), bytes, false);
  } else if (const LockHold held(lock_.mutex.Get(), kLockWaitMs); held) {
    WriteAfterKept(file_.Get(), bytes, true);
  } else {
    Keep(std::move(bytes));
  }
}

// Keeps a line that could not have the lock, after the lines kept before it. One that would pass the bound is written
// at once without the lock, after them: while another process keeps the lock nobody else rolls the log over, so it is
// lost only if that process is cutting the log at that moment. The caller holds the in-process lock.
void SdkLogFile::Keep(std::string bytes) {
  SharedLog& shared = Shared();
  KeptLines& kept = shared.kept;
  if (kept.bytes.size() + bytes.size() > kKeptBound) {
    WriteAfterKept(file_.Get(), bytes, false);
    return;
  }
  // Made the first time a line is kept; the run time destroys it at process end.
  static struct AtProcessEnd {
    ~AtProcessEnd() { WriteKeptAtProcessEnd(); }
  } atProcessEnd;

  if (kept.bytes.empty()) kept.since = Clock::now();
  kept.bytes += bytes;
  ++kept.lines;
  kept.through = shared_from_this();
  ++shared.counters.linesKept;
  shared.counters.largestKept = std::max<uint64_t>(shared.counters.largestKept, kept.bytes.size());
}

// At process end the run time's clean-up of the module runs under the loader lock, after every other thread was ended
// wherever it stood, perhaps holding either lock. So nothing here waits, allocates, or opens a file: both locks are
// only tried, lines that the in-process lock keeps from us are dropped, and the kept lines are written through the
// handles of the log object they were kept through, under the mutex if the try had it and without it otherwise.
void SdkLogFile::WriteKeptAtProcessEnd() noexcept {
  SharedLog& shared = Shared();
  const std::unique_lock guard(shared.lock, std::try_to_lock);
  if (!guard) return;
  KeptLines& kept = shared.kept;
  if (kept.bytes.empty() || !kept.through) return;
  const LockHold held(kept.through->lock_.mutex.Get(), 0);
  std::ignore = Platform::WriteBytes(kept.through->file_.Get(), kept.bytes);
  kept.bytes.clear();
  kept.lines = 0;
}

void SdkLogSource::Info(std::string_view message) const noexcept {
  WithLog([&](SdkLogFile& log) { log.Info(name_, message); });
}

void SdkLogSource::Warning(std::string_view message, HRESULT hr) const noexcept {
  WithLog([&](SdkLogFile& log) { log.Warning(name_, message, hr); });
}

void SdkLogSource::Error(std::string_view message, HRESULT hr) const noexcept {
  WithLog([&](SdkLogFile& log) { log.Error(name_, message, hr); });
}

void SdkLogSource::Debug(std::string_view message, HRESULT hr) const noexcept {
  WithLog([&](SdkLogFile& log) { log.Debug(name_, message, hr); });
}

void SdkLogSource::Verbose(std::string_view message, HRESULT hr) const noexcept {
  WithLog([&](SdkLogFile& log) { log.Verbose(name_, message, hr); });
}

sdk_string GetSdkLogDirectory() {
  std::string base;
  if (FAILED(Platform::GetShellFolder(CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, base))) base = Platform::TempFolder();
  sdk_string folder = base;
  for (const char* level : {"\\Varnik", "\\Fenwold"}) CreateDirectoryA(folder.append(level).c_str(), nullptr);
  return folder.append('\\');
}

sdk_string GetModuleDirectory() { return Platform::ModuleFolder(Platform::ThisModule()); }
