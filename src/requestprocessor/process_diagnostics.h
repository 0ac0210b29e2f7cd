// The client's security context. A host that runs with other rights than its client cannot be reached, so every
// session logs these.
#pragma once

#include "platform/windows.h"

// Each throws a ComError with the Windows error when the system cannot tell.
bool IsProcessElevated();
// Also true for an administrator whose process runs with the filtered token.
bool IsUserInAdminGroup();
bool IsRunAsAdmin();
DWORD GetProcessIntegrityLevel();

// Writes the Windows version and the answers above to the SDK log.
void LogProcessDiagnostics();
