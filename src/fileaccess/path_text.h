// Work on path texts that does not touch the disk. A path that is too long for an operation gives no value.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>
#include <string_view>

namespace FileSystem {

// Buffer sizes, terminator included.
inline constexpr size_t kFolderCapacity = size_t{2} * MAX_PATH;
inline constexpr size_t kPathCapacity = size_t{4} * MAX_PATH;

inline constexpr size_t kDriveLength = 2;  // "C:"

struct PathParts {
  std::string folder;     // with its drive and its last separator
  std::string fileName;   // with its extension
  std::string extension;  // from the last dot on
};

std::optional<PathParts> SplitPath(const std::string& path);

// The empty text stays empty.
std::string WithBackslash(std::string folder);

// The absolute form, taken against the current directory; the empty text gives that directory.
std::optional<std::string> FullPath(const std::string& path, size_t capacity = kFolderCapacity);

// What FullPath would give a path that is not empty if `directory` were the current one.
std::optional<std::string> FullPathFrom(const std::string& directory, const std::string& path, size_t capacity);

// The length of a leading "X:" or "\\server\share", or 0 when there is neither.
size_t VolumeLength(std::string_view path);

inline bool IsSeparator(char character) { return character == '\\' || character == '/'; }
inline bool StartsWithDrive(std::string_view path) { return path.size() >= kDriveLength && path[1] == ':'; }

}  // namespace FileSystem
