#include "settings/data_accessor.h"

namespace Varnik::Utilities {
namespace {

// A failure here shows in the open that follows.
void CreateFolderOf(const PersistentDataLocation& location) {
  location.CreateDirectoryPath(MakeFullPath(location, L""));
}

}  // namespace

ResourceAcquirer<Platform::KernelHandle>::ResourceAcquirer(const PersistentDataLocation& location,
                                                           const std::wstring& path, DWORD disposition) {
  if (disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) CreateFolderOf(location);
  resource_->Reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, location.GetSecurityAttributes(),
                               disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  lastError_ = *resource_ ? ERROR_SUCCESS : ::GetLastError();
}

std::ios::openmode StreamModeFor(DWORD access, StreamContent content, StreamOpenMode mode) {
  std::ios::openmode result{};
  if (access & GENERIC_READ) result |= std::ios::in;
  if (access & GENERIC_WRITE) result |= std::ios::out;
  if (content == StreamContent::Binary) result |= std::ios::binary;
  if (mode == StreamOpenMode::AtEnd) result |= std::ios::ate;
  if (mode == StreamOpenMode::Truncate) result |= std::ios::trunc;
  if (mode == StreamOpenMode::Append) result |= std::ios::app;
  return result;
}

ResourceAcquirer<std::fstream>::ResourceAcquirer(const PersistentDataLocation& location, const std::wstring& path,
                                                 StreamContent content, StreamOpenMode mode) {
  if (mode != StreamOpenMode::Append) {
    CreateFolderOf(location);
    location.CreateFile(path);
  }
  resource_->open(path.c_str(), StreamModeFor(GENERIC_WRITE, content, mode));
  if (resource_->is_open() && resource_->good()) lastError_ = ERROR_SUCCESS;
}

}  // namespace Varnik::Utilities
