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

// Process ids are reused, so a name may be taken by what a killed process left.
KernelHandle CreateDraft(const std::wstring& path, std::wstring& draft) {
  constexpr int kNamesToTry = 100;
  const std::wstring stem = path + L'.' + std::to_wstring(GetCurrentProcessId()) + L'-';
  for (int attempt = 0; attempt < kNamesToTry; ++attempt) {
    draft = stem + std::to_wstring(attempt) + L".new";
    KernelHandle file(
        CreateFileW(draft.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return {};
}

DWORD WriteDraft(KernelHandle file, std::string_view text) {
  const DWORD result = WriteBytes(file.Get(), text) && FlushFileBuffers(file.Get()) ? ERROR_SUCCESS : GetLastError();
  file.Reset();
  return result;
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

DWORD CreateWholeFile(const std::wstring& path, std::string_view text) {
  std::wstring draft;
  KernelHandle file = CreateDraft(path, draft);
  if (!file) return GetLastError();
  DWORD result = WriteDraft(std::move(file), text);
  // Without MOVEFILE_REPLACE_EXISTING the move cannot take the place of a file that appeared meanwhile.
  if (result == ERROR_SUCCESS && !MoveFileExW(draft.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
    result = GetLastError();
  if (result != ERROR_SUCCESS) DeleteFileW(draft.c_str());
  return result == ERROR_FILE_EXISTS ? DWORD{ERROR_ALREADY_EXISTS} : result;
}

}  // namespace Platform
