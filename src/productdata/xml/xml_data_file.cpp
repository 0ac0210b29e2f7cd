#include "productdata/xml/xml_data_file.h"

#include <shlwapi.h>

#include <cstring>
#include <tuple>

#include "platform/com_types.h"
#include "platform/file.h"
#include "platform/lifetime.h"
#include "platform/safe_save.h"
#include "platform/text.h"
#include "platform/xml_text.h"
#include "productdata/xml/store_files.h"
#include "productdata/xml/xml_document.h"

namespace {

constexpr int kLockTries = 5;
constexpr DWORD kLockPauseMs = 100;
constexpr DWORD kLockedLength = 0xFFFFFFFF;

Platform::XmlDocument Parse(const std::string& text) {
  HRESULT result;
  return CreateXMLDocument(nullptr, text.c_str(), result);
}

}  // namespace

CFWXMLDataFile::CFWXMLDataFile(StoreType store, std::string path) : store_(store), path_(std::move(path)) {
  if (path_.size() <= MAX_PATH && GetStoreFileTemplate(store_)) Load();
}

CFWXMLDataFile::~CFWXMLDataFile() {
  while (lockCount_ > 0) UnlockStoreFile();
}

void CFWXMLDataFile::Load() {
  const Platform::ScopeExit close([&] { CloseIfUnlocked(); });
  if (!PathFileExistsA(path_.c_str()) && !CreateFromTemplate()) return;
  if (!OpenFile(false)) return;
  // A first read takes no lock, so it can meet another program's save. Only a locked read proves damage.
  if (!ReadDocument()) std::ignore = Reload();
}

// False when there is no file to go on with. The template then serves in memory, if MSXML works at all.
bool CFWXMLDataFile::CreateFromTemplate() {
  const std::string newContent = GetStoreFileTemplate(store_);
  document_ = Parse(newContent);
  if (!document_) ReportMissingMsxml(path_);
  if (!document_ || !OpenFile(true) || !LockStoreFile()) return false;

  // Another process may have created and filled the file in the meantime.
  if (GetFileSize(file_.Get(), nullptr) == 0) std::ignore = Platform::SafeSave(file_.Get(), newContent);
  UnlockStoreFile();
  document_.Reset();
  return true;
}

// A file that starts out shorter than its template has nothing in it yet.
bool CFWXMLDataFile::ReadDocument() {
  const auto time = WriteTime();
  const auto content = Platform::ReadWholeFile(file_.Get());
  if (!content) return false;
  if (!document_ || *content != content_) {
    const char* newContent = GetStoreFileTemplate(store_);
    const bool isBlank = !document_ && content->size() < std::strlen(newContent);
    if (!Adopt(*content, isBlank ? newContent : *content)) return false;
  }
  writeTime_ = time;
  return true;
}

// The document object stays the same, so that all its holders see the new text. A failed load would empty it, so the
// text is tried on another first.
bool CFWXMLDataFile::Adopt(std::string content, const std::string& text) {
  const Platform::XmlDocument parsed = Parse(text);
  HRESULT result;
  if (!parsed || (document_ && !LoadXMLDocument(document_, nullptr, text.c_str(), result))) return false;
  if (!document_) document_ = parsed;
  content_ = std::move(content);
  return true;
}

bool CFWXMLDataFile::GetDocument(Platform::XmlDocument& document) {
  if (!document_ || (HasChanged() && !Reload())) return false;
  document = document_;
  return true;
}

bool CFWXMLDataFile::Reload() {
  if (!LockStoreFile()) return false;
  bool isDamaged = false;
  {
    const Platform::ScopeExit unlock([&] { UnlockStoreFile(); });
    if (ReadDocument()) return true;
    isDamaged = Platform::ReadWholeFile(file_.Get()).has_value();
  }
  if (isDamaged) ReportDamagedFile();
  return false;
}

bool CFWXMLDataFile::Save() {
  Platform::Bstr markup;
  if (!document_ || lockCount_ == 0 || FAILED(document_->get_xml(markup.Put()))) return false;
  // Bytes that this process's code page could not read would be written back as something else.
  if (!Platform::IsAnsiText(content_)) return false;
  std::string content = Platform::XmlToAnsi(markup.View());
  if (!Parse(content) || !Platform::SafeSave(file_.Get(), content)) return false;
  content_ = std::move(content);
  RecordWriteTime();
  return true;
}

bool CFWXMLDataFile::LockStoreFile() {
  if (lockCount_ > 0) {
    ++lockCount_;
    return true;
  }
  if (!OpenFile(false)) return false;
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    OVERLAPPED start{};
    if (LockFileEx(file_.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kLockedLength, 0, &start)) {
      lockCount_ = 1;
      return true;
    }
    Sleep(kLockPauseMs);
  }
  CloseIfUnlocked();
  return false;
}

bool CFWXMLDataFile::UnlockStoreFile() {
  OVERLAPPED start{};
  const bool unlocked = lockCount_ > 0 && --lockCount_ == 0 && UnlockFileEx(file_.Get(), 0, kLockedLength, 0, &start);
  CloseIfUnlocked();
  return unlocked;
}

bool CFWXMLDataFile::OpenFile(bool create) {
  if (file_) return true;
  file_.Reset(CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) ReportUnopenableFile(path_);
  return bool(file_);
}

void CFWXMLDataFile::CloseIfUnlocked() {
  if (lockCount_ == 0) file_.Reset();
}

std::optional<uint64_t> CFWXMLDataFile::WriteTime() const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime;
}

bool CFWXMLDataFile::HasChanged() const {
  const auto time = WriteTime();
  return time && time != writeTime_;
}

void CFWXMLDataFile::RecordWriteTime() { writeTime_ = WriteTime(); }
