#pragma once

#include <span>
#include <string>

namespace Varnik::Utilities {

// Results of the store's operations. Every result that is not negative is a success.
constexpr int kSucceeded = 0;
constexpr int kFailed = -1;

struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

enum class ImportResult {
  Imported,
  NothingToImport,
  // Some entries were refused, and the others copied.
  Incomplete,
  // Nothing was copied because the target could not be written; a later attempt may succeed.
  Postponed,
};

// Where the settings of one or more INI files live. Section, key and file names arrive in upper case, the file name
// without its folder.
class IPersistentKeyValueMap {
 public:
  virtual ~IPersistentKeyValueMap() = default;

  // Gives the value and one null. For an empty section or key, gives the section or key names instead: each is
  // followed by a null, and the last two characters are nulls that the caller does not count. Fails without a value.
  [[nodiscard]] virtual int GetValue(const std::string& section, const std::string& key, std::string& value,
                                     const std::string& fileName) = 0;

  [[nodiscard]] virtual int SetValue(const std::string& section, const std::string& key, const std::string& value,
                                     const std::string& fileName) = 0;

  // An empty key deletes the whole section. Deleting what is not there succeeds.
  [[nodiscard]] virtual int Delete(const std::string& section, const std::string& key, const std::string& fileName) = 0;

  virtual bool HasFile(const std::string& fileName) = 0;

  // Takes in the entries of an INI file that the map does not hold yet.
  [[nodiscard]] virtual ImportResult Import(std::span<const IniEntry> entries, const std::string& fileName) = 0;
};

}  // namespace Varnik::Utilities
