#pragma once

#include <string>
#include <vector>

#include "settings/data_directories.h"
#include "settings/key_value_map.h"

namespace Varnik::Utilities {

// The map over one plain INI file, whatever file name its operations are given. It goes through the system's profile
// functions and keeps no content, so it sees the changes of other processes at once. An empty value reads as missing.
// No folder is created for a write. An import alone reads a whole file at once, and creates its target whole.
class LegacyKeyValueMap final : public IPersistentKeyValueMap {
 public:
  LegacyKeyValueMap(OwnedLocation location, std::string name)
      : location_(std::move(location)), name_(std::move(name)) {}

  int GetValue(const std::string& section, const std::string& key, std::string& value, const std::string&) override;
  int SetValue(const std::string& section, const std::string& key, const std::string& value,
               const std::string&) override;
  int Delete(const std::string& section, const std::string& key, const std::string&) override;
  bool HasFile(const std::string&) override;
  ImportResult Import(std::span<const IniEntry> entries, const std::string& fileName) override;

  // Copies every key of the file, with its names in upper case, into another map.
  [[nodiscard]] ImportResult ImportInto(IPersistentKeyValueMap& target);

  // The file's full path, which is settled at the first use.
  const std::string& ResolvePath();

 private:
  // A value or a list of names, whole and without the closing null.
  std::string Read(const std::string& section, const std::string& key);
  std::vector<std::string> ReadNames(const std::string& section);
  int Write(const std::string& section, const char* key, const char* value);

  const OwnedLocation location_;
  const std::string name_;
  std::string path_;
  bool exists_ = false;
};

// The text at the cursor of a list of null-terminated texts; the cursor moves on to the next one.
inline std::string_view NextListEntry(const char*& cursor) {
  const std::string_view entry = cursor;
  cursor += entry.size() + 1;
  return entry;
}

}  // namespace Varnik::Utilities
