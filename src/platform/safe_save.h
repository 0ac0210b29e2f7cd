// Saving a text file in place, for files that other programs open or lock by their name.
#pragma once

#include "platform/windows.h"

#include <string_view>

namespace Platform {

// Replaces what the file holds by a text that may end in blanks without harm, as XML may. The handle needs read and
// write access, and the caller keeps other writers out.
//
// The file is never emptied: the text goes over the old one in a single write, padded to the old length, and only then
// is the file cut. When the write fails the old bytes are put back, and GetLastError tells why it failed.
[[nodiscard]] bool SafeSave(HANDLE file, std::string_view text);

}  // namespace Platform
