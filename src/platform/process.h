// Starting other programs.
#pragma once

#include "platform/windows.h"

#include <string>
#include <string_view>

#include "platform/handle.h"

namespace Platform {

// The text in a form that a started program reads as exactly one argument. It is no protection against cmd.exe.
std::wstring QuoteArgument(std::wstring_view text);

// The same, but in double quotes even where it needs none.
std::wstring AlwaysQuoteArgument(std::wstring_view text);

// Starts the program with CreateProcess's flags; it inherits no handle. On failure GetLastError tells why.
KernelHandle StartProcess(const std::wstring& program, std::wstring commandLine, DWORD flags);

}  // namespace Platform
