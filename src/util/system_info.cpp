#include "util/system_info.h"

#include <psapi.h>

#include <array>
#include <mutex>
#include <string>

#include "platform/folders.h"
#include "platform/handle.h"
#include "platform/lifetime.h"
#include "util/os_version.h"
#include "util/status_report.h"

namespace Util {
namespace {

constexpr const char* kLogonKeys[] = {
    R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)",
    R"(SOFTWARE\Microsoft\Windows\CurrentVersion\policies\system)",
};

bool IsValueSet(HKEY key, const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
         value != 0;
}

// Tries the conversion until it has succeeded once; from then on the text never changes.
template <auto Convert>
const char* ConvertedExeDirectory() {
  static Platform::Immortal<std::mutex> mutex;
  static std::array<char, MAX_PATH> path;
  const std::lock_guard lock(*mutex);
  if (path[0] != '\0') return path.data();
  const DWORD length = Convert(GetExeDirectory(), path.data(), MAX_PATH);
  if (length != 0 && length < MAX_PATH) return path.data();
  path[0] = '\0';
  return "";
}

DWORD ToShortPath(const char* path, char* buffer, DWORD size) { return GetShortPathNameA(path, buffer, size); }
DWORD ToLongPath(const char* path, char* buffer, DWORD size) { return GetLongPathNameA(path, buffer, size); }

}  // namespace

bool IsAdministratorsMember() {
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  Platform::UniqueHandle<PSID, FreeSid> administrators;
  BOOL member = FALSE;
  return AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  administrators.Put()) &&
         CheckTokenMembership(nullptr, administrators.Get(), &member) && member;
}

bool HasServiceManagerAccess() {
  return static_cast<bool>(Platform::ServiceHandle(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)));
}

bool IsFastUserSwitchingEnabled() {
  if (!IsXPOrLater()) return false;
  for (const char* path : kLogonKeys) {
    Platform::RegistryKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Put()) == ERROR_SUCCESS)
      return IsValueSet(key.Get(), "LogonType") && IsValueSet(key.Get(), "AllowMultipleTSSessions");
  }
  return false;
}

const char* GetExeDirectory() {
  static Platform::Immortal<std::string> folder(Platform::ModuleFolder(nullptr));
  return folder->c_str();
}

const char* GetExeDirectoryEx(int form) {
  const bool wantsShort = form == kShortPathForm || (form == kDefaultPathForm && !IsWin2000OrLater());
  return wantsShort ? ConvertedExeDirectory<ToShortPath>() : ConvertedExeDirectory<ToLongPath>();
}

uint32_t GetProcessPageFaultCount(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  if (GetProcessMemoryInfo(process ? process : GetCurrentProcess(), &counters, sizeof counters))
    return counters.PageFaultCount;

  const auto error = static_cast<long>(GetLastError());
  SourceLocation location = FW_HERE;
  Status status;
  StatusBuilder(location, __LINE__).Make(status, "Operation Failed %s %ld", "GetProcessMemoryInfo", error);
  return 0;
}

}  // namespace Util
