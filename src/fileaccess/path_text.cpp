#include "fileaccess/path_text.h"

#include <algorithm>
#include <cstdlib>

namespace FileSystem {
namespace {

bool StartsWithServer(std::string_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// Windows keeps the directory of every drive but the current one in a hidden variable such as "=D:".
std::string RememberedDirectory(const std::string& drive) {
  char directory[kPathCapacity];
  const DWORD length = GetEnvironmentVariableA(("=" + drive).c_str(), directory, sizeof directory);
  return length > 0 && length < sizeof directory ? directory : drive;
}

std::string Anchor(const std::string& directory, const std::string& path) {
  if (directory.empty() || StartsWithServer(path)) return path;
  if (IsSeparator(path[0])) return directory.substr(0, VolumeLength(directory)) + path;
  if (!StartsWithDrive(path)) return WithBackslash(directory) + path;
  if (IsSeparator(path[kDriveLength])) return path;

  const std::string drive = path.substr(0, kDriveLength);
  const bool sameDrive = _strnicmp(drive.c_str(), directory.c_str(), kDriveLength) == 0;
  return WithBackslash(sameDrive ? directory : RememberedDirectory(drive)) + path.substr(kDriveLength);
}

}  // namespace

std::optional<PathParts> SplitPath(const std::string& path) {
  char drive[_MAX_DRIVE];
  char directory[_MAX_DIR];
  char name[_MAX_FNAME];
  char extension[_MAX_EXT];
  if (_splitpath_s(path.c_str(), drive, sizeof drive, directory, sizeof directory, name, sizeof name, extension,
                   sizeof extension) != 0)
    return std::nullopt;
  return PathParts{std::string(drive) + directory, std::string(name) + extension, extension};
}

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::optional<std::string> FullPath(const std::string& path, size_t capacity) {
  std::string full(capacity, '\0');
  const DWORD length = GetFullPathNameA(path.empty() ? "." : path.c_str(), capacity, full.data(), nullptr);
  if (length == 0 || length >= capacity) return std::nullopt;
  full.resize(length);
  return full;
}

std::optional<std::string> FullPathFrom(const std::string& directory, const std::string& path, size_t capacity) {
  // A bare name such as CONOUT$ means a device, and would stop doing so behind a folder.
  if (auto device = FullPath(path, capacity); device && device->starts_with(R"(\\.\)")) return device;
  return FullPath(Anchor(directory, path), capacity);
}

size_t VolumeLength(std::string_view path) {
  if (StartsWithDrive(path)) return kDriveLength;
  if (!StartsWithServer(path)) return 0;
  const size_t serverEnd = path.find('\\', 2);
  return serverEnd == path.npos ? 0 : std::min(path.find('\\', serverEnd + 1), path.size());
}

}  // namespace FileSystem
