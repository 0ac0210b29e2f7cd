// Kernel32's own profile functions, bound by name at run time so that no rerouting can come between. Each returns 0
// when it cannot be bound.
#pragma once

#include "platform/windows.h"

namespace Varnik::Utilities {

// An empty section or key asks for a list of names, as a null one does.
DWORD RealGetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  DWORD size, const char* path);

[[nodiscard]] BOOL RealWritePrivateProfileString(const char* section, const char* key, const char* value,
                                                 const char* path);

}  // namespace Varnik::Utilities
