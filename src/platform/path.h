#pragma once

#include "platform/windows.h"

#include <string_view>

namespace Platform {

// The length of the path up to and including its last separator; 0 when it has none. The second byte of a double-byte
// character can look like a backslash, so a plain search from the end will not do.
size_t FolderLength(std::string_view path, std::string_view separators = "\\", UINT codePage = CP_ACP);

}  // namespace Platform
