#include "fileaccess/file_readers.h"

#include <share.h>

#include <string>

#include "fileaccess/event_source.h"
#include "fileaccess/path_redirector.h"
#include "fileaccess/stream.h"
#include "platform/text.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace FileSystem {
namespace {

using Util::Status;
using Util::TString;

constexpr int kBufferSize = 4096;
constexpr size_t kLineLimit = kBufferSize - 1;

// Traces the call, opens the file, and reports the status that `read` gives for it.
template <class Read>
Status ReadFileWith(const Util::SourceLocation& here, const char* path, const char* mode, Read read) {
  Util::OpsFunctionTracer tracer(here);
  const Stream stream(_fsopen(PathRedirector::GetRedirectedPath(path, here.file, here.line).CStr(), mode, _SH_DENYNO));
  if (stream) return ReportStatus(here, read(stream.get()));
  Status status;
  return Util::StatusBuilder(tracer, here.line)
      .Make(status, Status::kNotFound, "Could not open file %s",
            Platform::EscapeControlCharacters(Util::Printable(path)).c_str());
}

Status StatusAtEnd(FILE* stream) { return std::ferror(stream) ? Status::Failed() : Status::Succeeded(); }

// The next line without its line feed, cut at the limit. False when there is none.
bool ReadLine(FILE* stream, std::string& line) {
  line.clear();
  while (line.size() < kLineLimit) {
    const int character = std::getc(stream);
    if (character == EOF) return !line.empty();
    if (character == '\n') break;
    line += static_cast<char>(character);
  }
  return true;
}

std::vector<TString> RowOf(std::string_view line, const char* delimiters) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (Platform::ViewOf(delimiters).empty()) return {TString(line)};
  std::vector<TString> tokens;
  Util::Tokenize(TString(line), delimiters, tokens);
  return tokens;
}

}  // namespace

Status ReadBinaryFile(const char* path, unsigned char** buffer, uint64_t* size) {
  return ReadFileWith(FILE_UTILS_HERE(ReadBinaryFile), path, "rb", [&](FILE* stream) {
    if (!buffer || !size) return Status::NullPointer();
    FileImage image;
    Status status = ReadImage(stream, image);
    if (status.IsSuccess()) {
      *buffer = image.bytes.release();
      *size = image.size;
    }
    return status;
  });
}

Status ReadTextFile(const char* path, TString& text) {
  return ReadFileWith(FILE_UTILS_HERE(ReadTextFile), path, "rt", [&](FILE* stream) {
    char chunk[kBufferSize];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk - 1, stream)) {
      chunk[count] = '\0';
      text += chunk;
    }
    return StatusAtEnd(stream);
  });
}

Status ReadListFile(const char* path, char comment, const char* delimiters, ListRows& rows) {
  const Util::SourceLocation here = FILE_UTILS_HERE(ReadListFile);
  return ReadFileWith(here, path, "rt", [&](FILE* stream) {
    for (std::string line; ReadLine(stream, line);) {
      if (line.size() == kLineLimit) {
        Util::OpsMessageContext(Util::LVL_ERROR, Util::MESSAGE, here)
            .Publish("File %s had line longer than %d", Platform::EscapeControlCharacters(path).c_str(), kBufferSize);
        return Status(Status::kLimitExceeded, "Exceeded internal buffer length");
      }
      if (line[0] != '\0' && line[0] != comment) rows.push_back(RowOf(line, delimiters));
    }
    return StatusAtEnd(stream);
  });
}

Status ReadLines(const char* path, char comment, std::vector<TString>& lines) {
  lines.clear();
  ListRows rows;
  Status status = ReadListFile(path, comment, "\r\n", rows);
  if (status.IsFailed()) return status;
  for (const auto& row : rows) {
    if (!row.empty()) lines.push_back(row.front());
  }
  return status;
}

}  // namespace FileSystem
