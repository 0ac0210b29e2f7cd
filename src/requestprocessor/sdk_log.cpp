#include "requestprocessor/sdk_log.h"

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

constexpr DWORD kRolloverSize = 50000;
constexpr DWORD kCopyBlockSize = 2048;

constexpr std::pair<const char*, SdkLogLevel> kLevelNames[] = {
    {"VERBOSE", SdkLogLevel::Verbose}, {"DEBUG", SdkLogLevel::Debug},     {"INFO", SdkLogLevel::Info},
    {"ERROR", SdkLogLevel::Error},     {"WARNING", SdkLogLevel::Warning},
};

struct SharedLog {
  // Also held for every write, so that no line falls between the copy and the truncation of a roll-over.
  std::mutex lock;
  std::shared_ptr<SdkLogFile> instance;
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
    : file_(OpenWithRollover(folder, sizeLimited)), level_(level) {}

KernelHandle SdkLogFile::OpenWithRollover(const std::string& folder, bool sizeLimited) {
  const std::string path = folder + "fwsdklog.txt";
  if (sizeLimited && IsOversized(path) && CopyContent(path, folder + "fwsdkold.txt")) {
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

void SdkLogFile::WriteLine(std::string_view line) {
  if (!file_) return;
  const std::lock_guard guard(Shared().lock);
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
