// Facts about the machine, the user and this process. A failed query gives false, 0 or the empty text.
#pragma once

#include "platform/windows.h"

#include <cstdint>

namespace Util {

bool IsAdministratorsMember();
bool HasServiceManagerAccess();
bool IsFastUserSwitchingEnabled();

// Values of `form`. The default is the long form from Windows 2000 on; any other value asks for the long form too.
constexpr int kDefaultPathForm = 0;
constexpr int kShortPathForm = 1;
constexpr int kLongPathForm = 2;

// The folder of the process's executable, ending in a backslash. The text lasts as long as the process.
const char* GetExeDirectory();
const char* GetExeDirectoryEx(int form);

// Null is this process. A failure is also reported as a status.
uint32_t GetProcessPageFaultCount(HANDLE process);

}  // namespace Util
