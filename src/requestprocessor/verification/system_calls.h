// What several steps of a verification ask of the system.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/com_error.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "requestprocessor/sdk_log.h"

// An error line with the system's message for the thread's last error.
inline void LogWin32Error(const SdkLogSource& log, std::string_view text) {
  const Platform::ComError error(static_cast<HRESULT>(GetLastError()));
  log.Error(std::string(text) + "  " + error.Message());
}

// Nothing when the code page lacks one of the characters: the look-alike put in its place would name another file.
inline std::optional<std::string> ToAnsiPath(std::wstring_view path) {
  std::string ansi = Platform::ToAnsi(path);
  if (Platform::ToWide(ansi) != path) return std::nullopt;
  return ansi;
}

// Nobody can change the file while it is open. A failure is logged.
inline Platform::KernelHandle OpenForReading(const SdkLogSource& log, const std::string& path) {
  Platform::KernelHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) log.Error("Error opening " + Platform::EscapeControlCharacters(path) + " for reading.");
  return file;
}
