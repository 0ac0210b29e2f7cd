// Saving a text file in place, for files that other programs open or lock by their name, and creating one whole.
#pragma once

#include "platform/windows.h"

#include <string>
#include <string_view>

namespace Platform {

// Replaces what the file holds by a text that may end in blanks without harm, as XML may. The handle needs read and
// write access, and the caller keeps other writers out.
//
// The file is never emptied: the text goes over the old one in a single write, padded to the old length, and only then
// is the file cut. When the write fails the old bytes are put back, and GetLastError tells why it failed.
[[nodiscard]] bool SafeSave(HANDLE file, std::string_view text);

// Creates the file with the whole text, so that no reader ever finds it in part: the text goes into a new file in the
// same folder, is flushed, and that file is moved into place. A file that is there already is kept and the call fails
// with ERROR_ALREADY_EXISTS, so of the processes that race to create one file the first to finish wins. Otherwise the
// result is 0 or the error code of the step that failed, and the new file is gone again.
//
// A process killed in the middle leaves either no file at the path or the whole text there, and perhaps its new file
// beside it, named after the path with its process id and ".new" appended, which nothing reads.
[[nodiscard]] DWORD CreateWholeFile(const std::wstring& path, std::string_view text);

}  // namespace Platform
