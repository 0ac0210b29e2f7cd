#include "settings/legacy_key_value_map.h"

#include "platform/text.h"
#include "settings/names.h"
#include "settings/real_ini_functions.h"

namespace Varnik::Utilities {
namespace {

constexpr DWORD kFirstBufferSize = 4096;
// A list that did not fit comes back two characters short of its buffer, a value one.
constexpr DWORD kShortfallOfCutText = 2;

}  // namespace

int LegacyKeyValueMap::GetValue(const std::string& section, const std::string& key, std::string& value,
                                const std::string&) {
  value = Read(section, key);
  if (value.empty()) return kFailed;
  const int length = static_cast<int>(value.size());
  value.append(section.empty() || key.empty() ? 2 : 1, '\0');
  return length;
}

int LegacyKeyValueMap::SetValue(const std::string& section, const std::string& key, const std::string& value,
                                const std::string&) {
  return Write(section, key.c_str(), value.c_str());
}

int LegacyKeyValueMap::Delete(const std::string& section, const std::string& key, const std::string&) {
  return Write(section, key.empty() ? nullptr : key.c_str(), nullptr);
}

bool LegacyKeyValueMap::HasFile(const std::string&) {
  exists_ = exists_ || FileExistsInLocation(*location_, name_);
  return exists_;
}

ImportResult LegacyKeyValueMap::Import(std::span<const IniEntry> entries, const std::string& fileName) {
  size_t failures = 0;
  for (const IniEntry& entry : entries) failures += SetValue(entry.section, entry.key, entry.value, fileName) < 0;
  if (failures == 0) return ImportResult::Imported;
  return failures < entries.size() ? ImportResult::Incomplete : ImportResult::Postponed;
}

ImportResult LegacyKeyValueMap::ImportInto(IPersistentKeyValueMap& target) {
  std::vector<IniEntry> entries;
  for (const std::string& section : ReadNames("")) {
    for (const std::string& key : ReadNames(section))
      entries.push_back({UpperCase(section), UpperCase(key), Read(section, key)});
  }
  return entries.empty() ? ImportResult::NothingToImport : target.Import(entries, GetUpperCaseFileName(ResolvePath()));
}

const std::string& LegacyKeyValueMap::ResolvePath() {
  if (path_.empty()) path_ = Platform::ToAnsi(MakeFullPath(*location_, Platform::ToWide(name_)));
  return path_;
}

// The file's size cannot tell how much room is needed: the system looks for a bare name in the Windows folder.
std::string LegacyKeyValueMap::Read(const std::string& section, const std::string& key) {
  const std::string& path = ResolvePath();
  for (DWORD size = kFirstBufferSize;; size *= 2) {
    std::string text(size, '\0');
    text.resize(RealGetPrivateProfileString(section.c_str(), key.c_str(), "", text.data(), size, path.c_str()));
    if (text.size() < size - kShortfallOfCutText) return text;
  }
}

std::vector<std::string> LegacyKeyValueMap::ReadNames(const std::string& section) {
  const std::string list = Read(section, "") + '\0';
  std::vector<std::string> names;
  for (const char* cursor = list.c_str(); *cursor;) names.emplace_back(NextListEntry(cursor));
  return names;
}

int LegacyKeyValueMap::Write(const std::string& section, const char* key, const char* value) {
  return RealWritePrivateProfileString(section.c_str(), key, value, ResolvePath().c_str()) ? kSucceeded : kFailed;
}

}  // namespace Varnik::Utilities
