// Making, listing and deleting folders and what is in them.
#pragma once

#include "platform/windows.h"

#include <vector>

#include "util/status.h"
#include "util/tstring.h"

namespace FileSystem {

// Creates the folders that lead to `path`, whose last component counts as a file name. The path is not redirected.
// Failed when it has no folder, is too long, or a level cannot be made.
Util::Status MakeDirectory(const char* path);

// Deletes the folder with everything in it, not redirected. `result` is that of SHFileOperation.
[[nodiscard]] bool DeleteDirectory(const char* folder, DWORD& result);

// Deletes a file, redirected. `folder` must end in its separator.
[[nodiscard]] bool DeleteFileInDirectory(const char* folder, const char* name);

// Replaces `paths` by the files and folders that match, and gives their number. The search is redirected, but the
// paths begin with the pattern's folder as it was given.
int FindFiles(const char* pattern, std::vector<Util::TString>& paths);

}  // namespace FileSystem
