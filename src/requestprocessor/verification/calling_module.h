#pragma once

#include <optional>
#include <string>

// The path of the first other module on this thread's stack. Nothing when the stack ends first, reaches code that
// belongs to no module, or the path has no ANSI form. Any thread may call it.
std::optional<std::string> FindCallingModule();
