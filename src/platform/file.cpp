#include "platform/file.h"

namespace Platform {

std::optional<std::string> ReadWholeFile(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return std::nullopt;
  if (size.HighPart != 0) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return std::nullopt;
  }
  std::string bytes(size.LowPart, '\0');
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), size.LowPart, &read, nullptr)) return std::nullopt;
  if (read != size.LowPart) {
    SetLastError(ERROR_HANDLE_EOF);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file ? ReadWholeFile(file.Get()) : std::nullopt;
}

bool WriteBytes(HANDLE file, std::string_view bytes) {
  if (bytes.size() > MAXDWORD) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return false;
  }
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return false;
  if (written == bytes.size()) return true;
  // A file write stops short only when the disk or the quota has run out of room, and the system may answer success
  // for the part it stored. A full disk is what a write that stores nothing reports, so both read the same.
  SetLastError(ERROR_DISK_FULL);
  return false;
}

KernelHandle OpenLogFile(const std::string& path) {
  return KernelHandle(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string LogLineBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 2);
  for (const char byte : text) {
    if (byte == '\n') bytes += '\r';
    bytes += byte;
  }
  return bytes += "\r\n";
}

bool WriteLogLine(HANDLE file, std::string_view text) { return WriteBytes(file, LogLineBytes(text)); }

}  // namespace Platform
