#include "settings/data_location.h"

#include <algorithm>

#include "platform/handle.h"
#include "platform/text.h"

namespace Varnik::Utilities {
namespace {

bool Exists(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA* attributes = nullptr) {
  WIN32_FILE_ATTRIBUTE_DATA unused;
  return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, attributes ? attributes : &unused);
}

std::wstring PathOf(const PersistentDataLocation& location, const std::string& name) {
  return MakeFullPath(location, Platform::ToWide(name));
}

DWORD ResultOf(BOOL succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

size_t EndOfPart(std::wstring_view path, size_t start) { return std::min(path.find(L'\\', start), path.size()); }

// Where the first folder begins, behind the drive or the server and share. May lie past the end.
size_t SkipRoot(std::wstring_view path) {
  for (const std::wstring_view prefix : {LR"(\\?\UNC\)", LR"(\\)"}) {
    if (path.starts_with(prefix)) return EndOfPart(path, EndOfPart(path, prefix.size()) + 1) + 1;
  }
  for (const std::wstring_view driveEnd : {L":\\", L":"}) {
    if (const size_t found = path.find(driveEnd); found != path.npos) return found + driveEnd.size();
  }
  return 0;
}

}  // namespace

DWORD PersistentDataLocation::CreateDirectoryPath(const std::wstring& path) const {
  return Exists(path) ? kNoResult : CreateMissingFolders(path, GetSecurityAttributes());
}

DWORD PersistentDataLocation::CreateFile(const std::wstring& path) const {
  if (Exists(path)) return ERROR_SUCCESS;
  const Platform::KernelHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, GetSecurityAttributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file ? ERROR_SUCCESS : kNoResult;
}

std::wstring MakeFullPath(const PersistentDataLocation& location, const std::wstring& name) {
  if (name.find(L':') != name.npos || name.find(LR"(\\)") != name.npos) return name;
  std::wstring folder = location.GetPath();
  if (!folder.empty() && !folder.ends_with(L'\\')) folder += L'\\';
  return folder + name;
}

DWORD CreateMissingFolders(const std::wstring& path, SECURITY_ATTRIBUTES* security) {
  if (Exists(path)) return ERROR_SUCCESS;
  for (size_t start = SkipRoot(path); start < path.size();) {
    const std::wstring folder = path.substr(0, EndOfPart(path, start));
    start = folder.size() + 1;
    if (folder.empty() || Exists(folder)) continue;
    // Another process may be making the same folders.
    const DWORD result = ResultOf(CreateDirectoryW(folder.c_str(), security));
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS) return result;
  }
  return ERROR_SUCCESS;
}

bool FileExistsInLocation(const PersistentDataLocation& location, const std::string& name,
                          WIN32_FILE_ATTRIBUTE_DATA* attributes) {
  return Exists(PathOf(location, name), attributes);
}

DWORD CopyFileInLocation(const PersistentDataLocation& location, const std::string& source, const std::string& target,
                         bool failIfExists) {
  return ResultOf(CopyFileW(PathOf(location, source).c_str(), PathOf(location, target).c_str(), failIfExists));
}

DWORD MoveFileInLocation(const PersistentDataLocation& location, const std::string& source, const std::string& target) {
  return ResultOf(MoveFileW(PathOf(location, source).c_str(), PathOf(location, target).c_str()));
}

DWORD RotateLocationFile(const PersistentDataLocation& location, const std::string& name) {
  if (!FileExistsInLocation(location, name)) return ERROR_SUCCESS;
  for (unsigned generation = 0;; ++generation) {
    const std::string candidate = name + ".old" + std::to_string(generation);
    if (!FileExistsInLocation(location, candidate)) return MoveFileInLocation(location, name, candidate);
  }
}

}  // namespace Varnik::Utilities
