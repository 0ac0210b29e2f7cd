// What printing needs of the machine: a writable temporary folder and running services. With `checkSwitch`, a key in
// components\Services\XPSPrinterSettings.dat beside the executable can forbid either; each is read once per process.
#pragma once

#include "util/status.h"

namespace FileSystem {

// True when the folder in the Temp variable is writable, or has been made so by granting the user full control of it,
// which also sets `granted`. Waits up to 30 seconds for that. Leaves an empty test file in a writable folder.
[[nodiscard]] bool GiveFullAccessToTempFolder(bool& granted, bool checkSwitch);

// Succeeds at once for a service that is running, and waits 1.5 seconds after starting one that was not.
[[nodiscard]] Util::Status StartWinService(const char* name);

// The same, announced with `context`, which may be null. The switch concerns only the name "spooler".
[[nodiscard]] Util::Status StartWinService(const char* name, const char* context, bool checkSwitch);

// Publishes the thread's last-error code and its system text as an error.
void LogGetLastError(const char* context);

}  // namespace FileSystem
