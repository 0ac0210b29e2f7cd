// Reading whole files through the path redirector, without keeping other readers or writers out. A file that does not
// open gives Status::kNotFound, and one that cannot be read to its end Status::kFailed. Messages name the caller's
// path.
#pragma once

#include <cstdint>
#include <vector>

#include "util/status.h"
#include "util/tstring.h"

namespace FileSystem {

using ListRows = std::vector<std::vector<Util::TString>>;

// The caller gives the block back with MemoryManager()->FreePtr. The outputs are written only on success.
[[nodiscard]] Util::Status ReadBinaryFile(const char* path, unsigned char** buffer, uint64_t* size);

// Appends to `text`, with "\n" for line ends.
[[nodiscard]] Util::Status ReadTextFile(const char* path, Util::TString& text);

// Appends a row for each line that is neither empty nor begins with `comment`: its non-empty pieces between delimiters,
// or the whole line when there are no delimiters. A line of 4,095 characters or more ends the reading with
// Status::kLimitExceeded; the rows before it stay.
[[nodiscard]] Util::Status ReadListFile(const char* path, char comment, const char* delimiters, ListRows& rows);

// Replaces `lines` by those same lines; by none on failure.
[[nodiscard]] Util::Status ReadLines(const char* path, char comment, std::vector<Util::TString>& lines);

}  // namespace FileSystem
