#include "settings/key_value_storage.h"

#include "platform/com_error.h"
#include "platform/file.h"
#include "platform/safe_save.h"
#include "platform/text.h"

namespace Varnik::Utilities {
namespace {

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  return list.append(names.empty() ? 2 : 1, '\0');
}

}  // namespace

int KeyValueStorage::GetValue(const std::string& section, const std::string& key, std::string& value,
                              const std::string& fileName) {
  Repository* document = Document();
  if (!document) return kFailed;
  if (section.empty()) {
    value = NameList(document->GetSectionNames(fileName));
  } else if (key.empty()) {
    value = NameList(document->GetKeyNames(fileName, section));
  } else if (const std::optional<std::string> found = document->GetValue(fileName, section, key)) {
    value = *found + '\0';
  } else {
    return kFailed;
  }
  return kSucceeded;
}

int KeyValueStorage::SetValue(const std::string& section, const std::string& key, const std::string& value,
                              const std::string& fileName) {
  return Change([&](Repository& document) {
    return document.SetValue(fileName, section, key, value) ? Edit::Made : Edit::Refused;
  });
}

int KeyValueStorage::Delete(const std::string& section, const std::string& key, const std::string& fileName) {
  return Change([&](Repository& document) {
    const bool removed =
        key.empty() ? document.RemoveSection(fileName, section) : document.RemoveKey(fileName, section, key);
    return removed ? Edit::Made : Edit::NotNeeded;
  });
}

bool KeyValueStorage::HasFile(const std::string& fileName) {
  Repository* document = Document();
  return document && document->HasFile(fileName);
}

// One change for all entries: an import that stopped halfway would never be taken up again.
ImportResult KeyValueStorage::Import(std::span<const IniEntry> entries, const std::string& fileName) {
  size_t refused = 0;
  const int result = Change([&](Repository& document) {
    // Another process may have imported the file, and changed it, since we last looked.
    if (document.HasFile(fileName)) return Edit::NotNeeded;
    refused = document.AddIniFile(fileName, entries);
    return refused < entries.size() ? Edit::Made : Edit::NotNeeded;
  });
  if (result < 0) return ImportResult::Postponed;
  return refused == 0 ? ImportResult::Imported : ImportResult::Incomplete;
}

int KeyValueStorage::OpenStore() { return IsLoaded() ? kSucceeded : LoadIfAcquired(Open()); }

int KeyValueStorage::LoadIfAcquired(const FileAccessor& accessor) {
  return accessor.IsAcquired() && IsLoaded() ? kSucceeded : LoadStore(accessor);
}

void KeyValueStorage::RefreshStamp() {
  WIN32_FILE_ATTRIBUTE_DATA file;
  if (FileExistsInLocation(*location_, storeName_, &file)) stamp_ = {file.ftLastWriteTime, file.nFileSizeLow};
}

Repository* KeyValueStorage::Document() { return OpenStore() >= 0 && document_ ? &*document_ : nullptr; }

int KeyValueStorage::Change(const std::function<Edit(Repository&)>& edit) {
  if (damaged_) return kFailed;
  {
    const FileAccessor accessor = Open();
    // Another process may have saved since we loaded; saving our stale copy would erase its keys.
    if (LoadStore(accessor) < 0) return kFailed;
    Repository changed = *document_;
    const Edit outcome = edit(changed);
    if (outcome == Edit::NotNeeded) return kSucceeded;
    if (outcome == Edit::Refused || SaveStore(accessor, std::move(changed)) < 0) return kFailed;
  }
  // The write time is final only when the file is closed.
  RefreshStamp();
  return kSucceeded;
}

int KeyValueStorage::LoadStore(const FileAccessor& accessor) try {
  if (!accessor.IsAcquired()) return kFailed;
  std::optional<std::string> bytes = Platform::ReadWholeFile(accessor.GetResource()->Get());
  if (!bytes) return kFailed;
  if (document_ && *bytes == bytes_) return kSucceeded;

  std::optional<Repository> parsed = Repository::ParseRepository(*bytes);
  if (!parsed) {
    damaged_ = !document_;
    return kFailed;
  }
  document_ = std::move(parsed);
  bytes_ = std::move(*bytes);
  RefreshStamp();
  return kSucceeded;
} catch (const Platform::ComError&) {
  return kFailed;
}

int KeyValueStorage::SaveStore(const FileAccessor& accessor, Repository changed) {
  // Characters that a process with another code page wrote were lost in reading; saving would make that final.
  if (!Platform::IsAnsiText(bytes_)) return kFailed;
  std::string bytes = changed.ToBytes();
  if (!Platform::SafeSave(accessor.GetResource()->Get(), bytes)) return kFailed;
  document_ = std::move(changed);
  bytes_ = std::move(bytes);
  return kSucceeded;
}

}  // namespace Varnik::Utilities
