#include "util/os_version.h"

#include "platform/windows.h"

#include <optional>

namespace Util {
namespace {

// The ids up to this one are reserved for the NT line.
constexpr OSId kLastNTId{29};

OSId IdentifyWin9x(uint32_t major, uint32_t minor) {
  if (major != 4) return OSId::Unknown;
  if (minor == 0) return OSId::Win95;
  return minor == 90 ? OSId::WinMe : OSId::Win98;
}

OSId IdentifyNT(uint32_t major, uint32_t minor) {
  if (major < 5) return OSId::NT4;
  if (major == 5 && minor == 1) return OSId::XP;
  if (major == 5) return minor == 2 ? OSId::Server2003 : OSId::Win2000;
  return major == 6 && minor != 1 ? OSId::Vista : OSId::Win7;
}

// With the size of the short record, the extended fields stay zero.
std::optional<OSVERSIONINFOEXA> QueryVersion(DWORD recordSize) {
  OSVERSIONINFOEXA version{};
  version.dwOSVersionInfoSize = recordSize;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) return std::nullopt;
  return version;
}

bool IsOSBetween(OSId first, OSId last) {
  const OSId id = GetOSId();
  return id >= first && id <= last;
}

}  // namespace

OSId IdentifyOS(uint32_t platformId, uint32_t major, uint32_t minor) {
  if (platformId == VER_PLATFORM_WIN32_WINDOWS) return IdentifyWin9x(major, minor);
  return platformId == VER_PLATFORM_WIN32_NT ? IdentifyNT(major, minor) : OSId::Unknown;
}

uint32_t GetOSVersion() {
  auto version = QueryVersion(sizeof(OSVERSIONINFOEXA));
  if (!version) version = QueryVersion(sizeof(OSVERSIONINFOA));
  const auto id = static_cast<uint32_t>(
      version ? IdentifyOS(version->dwPlatformId, version->dwMajorVersion, version->dwMinorVersion) : OSId::Unknown);
  const uint32_t servicePack = version ? LOBYTE(version->wServicePackMajor) : 0;
  return servicePack << 24 | id << 16 | id << 8 | 1;
}

OSId GetOSId() { return static_cast<OSId>(HIBYTE(GetOSVersion())); }

void GetOSVersionNumbers(uint32_t& platformId, uint32_t& build, uint32_t& major, uint32_t& minor) {
  const auto version = QueryVersion(sizeof(OSVERSIONINFOA));
  if (!version) return;
  platformId = version->dwPlatformId;
  build = version->dwBuildNumber;
  major = version->dwMajorVersion;
  minor = version->dwMinorVersion;
}

bool IsWin9x() { return IsOSBetween(OSId::Win95, OSId::WinMe); }
bool IsWinNT() { return IsOSBetween(OSId::NT4, kLastNTId); }
bool IsWin2000OrLater() { return IsOSBetween(OSId::Win2000, kLastNTId); }
bool IsXPOrLater() { return IsOSBetween(OSId::XP, kLastNTId); }
bool IsVistaOrLater() { return IsOSBetween(OSId::Vista, kLastNTId); }
bool IsWin7OrLater() { return IsOSBetween(OSId::Win7, kLastNTId); }

bool IsOSVersionOrGreater(uint16_t major, uint16_t minor, uint16_t servicePackMajor) {
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = major;
  wanted.dwMinorVersion = minor;
  wanted.wServicePackMajor = servicePackMajor;
  DWORDLONG conditions = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
  conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, conditions);
}

bool IsServerOS() {
  OSVERSIONINFOEXW workstation{};
  workstation.dwOSVersionInfoSize = sizeof workstation;
  workstation.wProductType = VER_NT_WORKSTATION;
  return !VerifyVersionInfoW(&workstation, VER_PRODUCT_TYPE, VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL));
}

bool Is64BitWindows() {
  BOOL emulated = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &emulated)) return false;
  if (emulated) return true;
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  const WORD processor = system.wProcessorArchitecture;
  return processor == PROCESSOR_ARCHITECTURE_IA64 || processor == PROCESSOR_ARCHITECTURE_ALPHA64 ||
         processor == PROCESSOR_ARCHITECTURE_AMD64;
}

}  // namespace Util
