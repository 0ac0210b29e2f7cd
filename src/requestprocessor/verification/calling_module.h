#pragma once

#include <optional>
#include <string>

// The path of the first other module on this thread's stack. Nothing when the stack ends first, reaches code that
// belongs to no module, or the module's path cannot be had. Any thread may call it.
std::optional<std::wstring> FindCallingModule();
