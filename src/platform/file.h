// Whole-file reading and plain writing through Win32 handles. On failure GetLastError tells why.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Everything in the file, from its start. A file of 4 GiB or more fails.
std::optional<std::string> ReadWholeFile(HANDLE file);
std::optional<std::string> ReadWholeFile(const std::wstring& path);

// One write at the file pointer; false unless every byte was written.
[[nodiscard]] bool WriteBytes(HANDLE file, std::string_view bytes);

}  // namespace Platform
