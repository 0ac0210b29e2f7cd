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

// A roll-over copies about 200 MB a second, so this is long enough for a log that a long connection grew to a
// gigabyte. It is all that a process waits for the lock in its life: any process may take the lock and keep it.
constexpr std::chrono::milliseconds kLockWait{5000};
// What a process needs of the log's lock: to wait for it and to release it. Every account may do both, because
// services and the clients of every user write the same log.
constexpr DWORD kLockRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;
constexpr wchar_t kLockSecurity[] = L"D:(A;;0x00100001;;;WD)";
static_assert(kLockRights == 0x00100001);

constexpr std::pair<const char*, SdkLogLevel> kLevelNames[] = {
    {"VERBOSE", SdkLogLevel::Verbose}, {"DEBUG", SdkLogLevel::Debug},     {"INFO", SdkLogLevel::Info},
    {"ERROR", SdkLogLevel::Error},     {"WARNING", SdkLogLevel::Warning},
};

struct SharedLog {
  // Held for every write and for a roll-over, outside the machine-wide lock of the log file.
  std::mutex lock;
  std::shared_ptr<SdkLogFile> instance;
  // What is left of the process's wait for the machine-wide lock. It only shrinks, so that no peer, however it takes
  // and lets go of the lock, costs the process more than one wait.
  Clock::duration lockWaitLeft = kLockWait;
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

bool CopyContent(const std::string& fromPath, const std::string& toPath) {
  const KernelHandle from = OpenShared(fromPath, GENERIC_READ, OPEN_EXISTING);
  if (!from) return false;
  const KernelHandle to = OpenShared(toPath, GENERIC_WRITE, CREATE_ALWAYS);
  if (!to) return false;

  char block[kCopyBlockSize];
  for (DWORD size = 0; ReadFile(from.Get(), block, sizeof block, &size, nullptr);) {
    if (size == 0) return true;
    if (!Platform::WriteBytes(to.Get(), {block, size})) break;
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

// A null handle when the name is taken by an object of another kind, or by a lock closed to this account.
KernelHandle OpenLogLock(const std::string& path) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  Platform::UniqueHandle<PSECURITY_DESCRIPTOR, LocalFree> security;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kLockSecurity, SDDL_REVISION_1, security.Put(), nullptr)) {
    attributes.lpSecurityDescriptor = security.Get();
  }
  return KernelHandle(CreateMutexExW(&attributes, LockNameOf(path).c_str(), 0, kLockRights));
}

// Holds the machine-wide lock of the log file for one step, when it can be had. A lock left by a process that died
// holding it is taken over: that process can write no more. A busy lock is waited for only out of what is left of
// the process's wait, which loses the time spent, and all of it at a time-out; once that is gone a busy lock is not
// waited for at all. The caller's hold of the in-process lock guards `waitLeft`.
class LogLock {
 public:
  LogLock(HANDLE mutex, Clock::duration& waitLeft) : mutex_(mutex), held_(mutex && Take(mutex, waitLeft)) {}
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;
  ~LogLock() {
    if (held_) ReleaseMutex(mutex_);
  }

  explicit operator bool() const { return held_; }

 private:
  static bool Take(HANDLE mutex, Clock::duration& waitLeft) {
    DWORD outcome = WaitForSingleObject(mutex, 0);
    if (outcome == WAIT_TIMEOUT && waitLeft > Clock::duration::zero()) outcome = WaitOutOf(mutex, waitLeft);
    return outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED;
  }

  // Waits for what is left and takes the time spent off it; a time-out leaves nothing.
  static DWORD WaitOutOf(HANDLE mutex, Clock::duration& waitLeft) {
    const auto start = Clock::now();
    const auto limit = std::chrono::ceil<std::chrono::milliseconds>(waitLeft);
    const DWORD outcome = WaitForSingleObject(mutex, static_cast<DWORD>(limit.count()));
    const auto waited = Clock::now() - start;
    waitLeft = outcome == WAIT_TIMEOUT || waited >= waitLeft ? Clock::duration::zero() : waitLeft - waited;
    return outcome;
  }

  const HANDLE mutex_;
  const bool held_;
};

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
  Shared().instance.reset();
}

SdkLogFile::SdkLogFile(const std::string& folder, bool sizeLimited, SdkLogLevel level)
    : lock_(OpenLogLock(folder + kLogName)), file_(OpenWithRollover(folder, sizeLimited)), level_(level) {}

// Another process may be writing or rolling the same file over, so the size check, the copy and the cut are one step
// under the file's lock, and no line is written between them. Where the lock cannot be had, because its name is taken
// or a peer keeps it, the log is rolled over all the same, as it would be with no lock at all: a log that grew without
// bound would be worse than a line that another process might lose meanwhile.
KernelHandle SdkLogFile::OpenWithRollover(const std::string& folder, bool sizeLimited) const {
  const std::string path = folder + kLogName;
  if (!sizeLimited) return Platform::OpenLogFile(path);
  if (const LogLock held(lock_.Get(), Shared().lockWaitLeft);
      IsOversized(path) && CopyContent(path, folder + kOldLogName)) {
    OpenShared(path, GENERIC_WRITE, TRUNCATE_EXISTING).Reset();
  }
  return Platform::OpenLogFile(path);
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

// A line that cannot have the lock is written without it: it is lost only if it falls into another process's
// roll-over, and losing it for sure would be worse.
void SdkLogFile::WriteLine(std::string_view line) {
  if (!file_) return;
  const std::lock_guard guard(Shared().lock);
  const LogLock held(lock_.Get(), Shared().lockWaitLeft);
  std::ignore = Platform::WriteLogLine(file_.Get(), line);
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
