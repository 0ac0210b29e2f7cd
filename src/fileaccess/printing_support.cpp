#include "fileaccess/printing_support.h"

#include "platform/windows.h"

#include <atomic>
#include <string>

#include "fileaccess/event_source.h"
#include "fileaccess/location_directory.h"
#include "fileaccess/path_text.h"
#include "platform/handle.h"
#include "platform/process.h"
#include "platform/text.h"
#include "settings/rerouted_ini_functions.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace FileSystem {
namespace {

using Util::OpsMessageContext;
using Util::SourceLocation;
using Util::Status;

constexpr DWORD kGrantLimitMs = 30000;
constexpr DWORD kServiceStartMs = 1500;

class DisableSwitch {
 public:
  constexpr DisableSwitch(const char* key, const char* notice) : key_(key), notice_(notice) {}

  // Threads that come first at once may each read the file, to the same effect.
  bool IsSet(const SourceLocation& here) {
    if (state_ == State::Unread) state_ = Read(here);
    return state_ == State::Set;
  }

 private:
  enum class State { Unread, Clear, Set };

  State Read(const SourceLocation& here) const {
    Util::TString file;
    Util::GetLocationDirectory(file, LocationKind::Executable);
    file += R"(components\Services\XPSPrinterSettings.dat)";
    if (_UtilGetPrivateProfileInt("XPSPRINTERSETTINGS", key_, -1, file.CStr(), here.file, here.line) <= 0)
      return State::Clear;
    OpsMessageContext(Util::LVL_NA, Util::CHECKPOINT, here).Publish("%s", notice_);
    return State::Set;
  }

  const char* key_;
  const char* notice_;
  std::atomic<State> state_ = State::Unread;
};

constinit DisableSwitch tempFolderSwitch("DISABLE_TEMPFOLDER_ACCESSCHANGE",
                                         "doing temp folder access check is disabled through OCD");
constinit DisableSwitch spoolerSwitch("DISABLE_SPOOLERSERVICE",
                                      "doing auto spooler service start is disabled through OCD");

std::string TempVariable() {
  char folder[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableA("Temp", folder, sizeof folder);
  return {folder, length < sizeof folder ? length : 0};
}

bool IsWritable(const std::string& folder) {
  return bool(Platform::KernelHandle(CreateFileA((folder + "\\FW$Print$Test").c_str(), GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr)));
}

bool RunsWithSuccess(const std::wstring& program, const std::wstring& commandLine) {
  const Platform::KernelHandle process = Platform::StartProcess(program, commandLine, CREATE_NO_WINDOW);
  if (!process) {
    LogGetLastError("CreateProcess");
    return false;
  }
  DWORD exitCode = 0;
  return WaitForSingleObject(process.Get(), kGrantLimitMs) == WAIT_OBJECT_0 &&
         GetExitCodeProcess(process.Get(), &exitCode) && exitCode == 0;
}

bool GrantFullControl(const std::string& folder) {
  wchar_t user[MAX_PATH + 1];
  DWORD userSize = MAX_PATH;
  wchar_t system[MAX_PATH];
  const UINT systemLength = GetSystemDirectoryW(system, MAX_PATH);
  // Quotes alone would not keep a folder such as "/p" from being read as an option.
  const auto absolute = FullPath(folder);
  if (!absolute || systemLength == 0 || systemLength >= MAX_PATH || !GetUserNameW(user, &userSize)) return false;

  return RunsWithSuccess(std::wstring(system) + L"\\cacls.exe",
                         L"cacls.exe " + Platform::AlwaysQuoteArgument(Platform::ToWide(*absolute)) + L" /e /c /t /g " +
                             Platform::AlwaysQuoteArgument(user) + L":f");
}

Status NotAccessible(const char* name, const SourceLocation& here) {
  const auto error = static_cast<int>(GetLastError());
  LogGetLastError("StartWinService failed.");
  OpsMessageContext(Util::LVL_WARNING, Util::MESSAGE, here)
      .Publish("%s service not accessible. Error=%d", Util::Printable(name), error);
  return Status::Failed();
}

Status Start(const char* name, const SourceLocation& here) {
  const Platform::ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return NotAccessible(name, here);
  const Platform::ServiceHandle service(OpenServiceA(manager.Get(), name, SERVICE_QUERY_STATUS | SERVICE_START));
  if (!service) return NotAccessible(name, here);

  OpsMessageContext(Util::LVL_NA, Util::CHECKPOINT, here).Publish("%s service starting...", name);
  if (StartServiceA(service.Get(), 0, nullptr)) {
    Sleep(kServiceStartMs);
    return Status::Succeeded();
  }
  const auto error = static_cast<int>(GetLastError());
  if (error == ERROR_SERVICE_ALREADY_RUNNING) return Status::Succeeded();
  OpsMessageContext(Util::LVL_ERROR, Util::MESSAGE, here)
      .Publish("Error starting %s service. StartService is failing. Last Error = %d", name, error);
  return Status::Failed();
}

}  // namespace

bool GiveFullAccessToTempFolder(bool& granted, bool checkSwitch) {
  granted = false;
  if (checkSwitch && tempFolderSwitch.IsSet(FILE_UTILS_HERE(GiveFullAccessToTempFolder))) return false;
  const std::string folder = TempVariable();
  if (folder.empty()) return false;
  if (IsWritable(folder)) return true;
  granted = GrantFullControl(folder);
  return granted;
}

Status StartWinService(const char* name) {
  const Util::OpsFunctionTracer tracer(FILE_UTILS_HERE(StartWinService));
  return ReportStatus(tracer, Start(name, tracer));
}

Status StartWinService(const char* name, const char* context, bool checkSwitch) {
  const Util::OpsFunctionTracer tracer(FILE_UTILS_HERE(StartWinService));
  if (!name) return ReportStatus(tracer, Status::InvalidArgument());
  if (checkSwitch && std::string_view(name) == "spooler" && spoolerSwitch.IsSet(tracer))
    return ReportStatus(tracer, Status::Failed());
  OpsMessageContext(Util::LVL_NA, Util::CHECKPOINT, tracer)
      .Publish("%s %s service will be started if it is off.", context ? context : "", name);
  return ReportStatus(tracer, StartWinService(name));
}

void LogGetLastError(const char* context) {
  const DWORD error = GetLastError();
  const OpsMessageContext message(Util::LVL_ERROR, Util::MESSAGE, FILE_UTILS_HERE(LogGetLastError));
  if (!message.IsEnabled()) return;
  Platform::UniqueHandle<char*, LocalFree> reason;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, LANG_USER_DEFAULT, reinterpret_cast<char*>(reason.Put()), 0, nullptr);
  message.Publish("%s. Windows Error Code:%d. Reason: %s.", context ? context : "", static_cast<int>(error),
                  Util::Printable(reason.Get()));
}

}  // namespace FileSystem
