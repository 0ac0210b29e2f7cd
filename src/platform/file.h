// Whole-file reading, plain writing and appending through Win32 handles. On failure GetLastError tells why.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/handle.h"

namespace Platform {

// Everything in the file, from its start. A file of 4 GiB or more fails.
std::optional<std::string> ReadWholeFile(HANDLE file);
std::optional<std::string> ReadWholeFile(const std::wstring& path);

// One write at the file pointer; false unless every byte was written. A write that stored only part of them fails with
// ERROR_DISK_FULL.
[[nodiscard]] bool WriteBytes(HANDLE file, std::string_view bytes);

// A log file, made if it is missing. Each write goes to its end as a whole, whichever other processes write there too.
KernelHandle OpenLogFile(const std::string& path);

// The bytes of one line of a log: the text with CR LF for every line feed, and a line end.
std::string LogLineBytes(std::string_view text);

// One write of LogLineBytes(text).
[[nodiscard]] bool WriteLogLine(HANDLE file, std::string_view text);

}  // namespace Platform
