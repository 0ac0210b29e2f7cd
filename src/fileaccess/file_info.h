// Questions about a file and its name. Nothing here is redirected.
#pragma once

#include <cstdint>

#include "util/tstring.h"

namespace FileSystem {

enum class FileSystemFormat : int { Unknown = -1, FAT16 = 1, FAT32 = 2, NTFS = 3, WINFS = 4 };

// The format of the volume of a path that begins with X:\ or \\server\share\. Any other path, or a volume that does
// not answer, also reports a failed status.
FileSystemFormat GetFileSystemFormat(Util::TString path);

// Each output is optional, and is written only on success.
[[nodiscard]] bool GetFileVersion(const char* path, uint16_t* major, uint16_t* minor, uint16_t* build,
                                  uint16_t* revision);

// Removes the nine characters that a file name cannot hold. True when there was one.
bool SanitizeFileName(Util::TString& name);

}  // namespace FileSystem
