// What several steps of a verification ask of the system.
#pragma once

#include "platform/windows.h"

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

// Nobody can change the file while it is open. A failure is logged. The callers' files are opened by their wide paths:
// the ANSI code page cannot spell every folder, and the look-alike put in place of a missing character would name
// another file.
inline Platform::KernelHandle OpenForReading(const SdkLogSource& log, const std::wstring& path) {
  Platform::KernelHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) log.Error("Error opening " + Platform::EscapeControlCharacters(Platform::ToAnsi(path)) + " for reading.");
  return file;
}

// The same for a path that a narrow file function gave, spelled in the code page of those functions, which a client
// may have made the OEM one.
inline Platform::KernelHandle OpenForReading(const SdkLogSource& log, const std::string& path) {
  Platform::KernelHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) log.Error("Error opening " + Platform::EscapeControlCharacters(path) + " for reading.");
  return file;
}
