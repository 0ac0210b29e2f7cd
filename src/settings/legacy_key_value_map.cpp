#include "settings/legacy_key_value_map.h"

#include <unordered_set>

#include "platform/safe_save.h"
#include "platform/text.h"
#include "settings/ini_text.h"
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

// The file appears whole or not at all, so that a file that is there can count as imported: a client killed while it
// imported leaves no file, and the next one imports again.
ImportResult LegacyKeyValueMap::Import(std::span<const IniEntry> entries, const std::string&) {
  switch (Platform::CreateWholeFile(Platform::ToWide(ResolvePath()), ComposeIniFile(entries))) {
    case ERROR_SUCCESS:
      exists_ = true;
      return ImportResult::Imported;
    case ERROR_ALREADY_EXISTS:
      // Another process imported first, or wrote the file since we looked; its content stands.
      exists_ = true;
      return ImportResult::NothingToImport;
    default:
      return ImportResult::Postponed;
  }
}

// The file is read once. Asking the system for each key would read it again each time.
ImportResult LegacyKeyValueMap::ImportInto(IPersistentKeyValueMap& target) {
  const std::optional<IniText> text = IniText::Read(ResolvePath());
  if (!text) return ImportResult::NothingToImport;
  std::vector<IniEntry> entries;
  std::unordered_set<std::string> seen;
  for (const std::string& section : text->SectionNames()) {
    // A name listed again finds the same section, and would only copy the same keys once more.
    if (!seen.insert(section).second) continue;
    for (const std::string& key : text->KeyNames(section))
      entries.push_back({UpperCase(section), UpperCase(key), text->Value(section, key)});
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
