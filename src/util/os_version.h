// The version of Windows. GetVersionEx answers by the program's manifest and compatibility settings, and so does this.
#pragma once

#include <cstdint>

namespace Util {

enum class OSId : uint8_t {
  Win95 = 1,
  Win98 = 2,
  WinMe = 3,
  NT4 = 4,
  Win2000 = 5,
  XP = 6,
  Server2003 = 7,
  // Also 6.2 and the later 6.x.
  Vista = 8,
  // Also every major version above 6.
  Win7 = 9,
  Unknown = 0xFF,
};

OSId IdentifyOS(uint32_t platformId, uint32_t major, uint32_t minor);

// From the lowest byte up: 1, the OSId, the OSId again, the service pack's major number.
uint32_t GetOSVersion();
OSId GetOSId();

// Leaves the numbers untouched on failure.
void GetOSVersionNumbers(uint32_t& platformId, uint32_t& build, uint32_t& major, uint32_t& minor);

// All false for an unknown version.
bool IsWin9x();
bool IsWinNT();
bool IsWin2000OrLater();
bool IsXPOrLater();
bool IsVistaOrLater();
bool IsWin7OrLater();

bool IsOSVersionOrGreater(uint16_t major, uint16_t minor, uint16_t servicePackMajor);
bool IsServerOS();
bool Is64BitWindows();

}  // namespace Util
