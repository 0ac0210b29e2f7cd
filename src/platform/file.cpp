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
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

KernelHandle OpenLogFile(const std::string& path) {
  return KernelHandle(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteLogLine(HANDLE file, std::string_view text) {
  std::string bytes;
  for (const char byte : text) {
    if (byte == '\n') bytes += '\r';
    bytes += byte;
  }
  return WriteBytes(file, bytes + "\r\n");
}

}  // namespace Platform
