#include "platform/safe_save.h"

#include "platform/file.h"

namespace Platform {
namespace {

bool Seek(HANDLE file, size_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
}

bool WriteFromStart(HANDLE file, std::string_view bytes) { return Seek(file, 0) && WriteBytes(file, bytes); }

void Cut(HANDLE file, size_t length) {
  if (Seek(file, length)) SetEndOfFile(file);
}

}  // namespace

bool SafeSave(HANDLE file, std::string_view text) {
  const std::optional<std::string> old = ReadWholeFile(file);
  if (!old) return false;

  std::string padded(text);
  if (padded.size() < old->size()) padded.resize(old->size(), ' ');
  if (WriteFromStart(file, padded)) {
    // The text is saved by now; a failed cut only leaves the padding.
    Cut(file, text.size());
    return true;
  }

  const DWORD error = GetLastError();
  WriteFromStart(file, *old);
  Cut(file, old->size());
  SetLastError(error);
  return false;
}

}  // namespace Platform
