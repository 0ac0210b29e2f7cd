#pragma once

#include "platform/windows.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "settings/ini_routing_table.h"
#include "settings/key_value_map.h"
#include "settings/product_stratum_info.h"

namespace Varnik::Utilities {

// Finds the map that holds an INI file's settings. While a routed map does not hold the file yet, the plain file at
// the caller's path is copied into it; from then on that file is no longer read. Every operation takes the store's
// lock.
class PersistentKeyValueMapManager {
 public:
  static PersistentKeyValueMapManager& Instance();

  // The contract of _UtilGetPrivateProfileString. A null default is the empty text.
  int GetValue(const std::string& section, const std::string& key, const char* defaultValue, char* returnedString,
               DWORD size, const std::string& path);

  // A null value deletes the key, or the section when the key is empty. Negative on failure.
  [[nodiscard]] int SetValue(const std::string& section, const std::string& key, const char* value,
                             const std::string& path);

  // Drops every map, so that the files are found and read afresh.
  void ResetMaps();

  // Moves the store to the folders of another product.
  void SetProductInfo(const std::string& version, const std::string& flavor, const std::string& product);

 private:
  // Shared, so that a map in use outlives a reset which arrives on this thread while the map waits for the host.
  using Map = std::shared_ptr<IPersistentKeyValueMap>;

  struct Target {
    Map map;
    std::string fileName;
    ImportResult import = ImportResult::NothingToImport;
  };

  std::optional<std::string> Read(const std::string& section, const std::string& key, const std::string& path);
  int Write(const std::string& section, const std::string& key, const char* value, const std::string& path);
  Target FindTarget(const std::string& path);
  ImportResult ImportIfMissing(IPersistentKeyValueMap& map, const std::string& path, const std::string& fileName);

  void InitIniRoutingTable();
  // Null for a file that has no route.
  Map GetMapForFile(const std::string& fileName);
  Map CreateKeyValueMap(const IniRoute& route, const std::string& fileName);

  // The locations of all maps refer to this.
  ProductStratumInfo identity_{""};
  std::map<std::string, Map> mapsByFile_;
  std::map<std::string_view, Map> stores_;
};

}  // namespace Varnik::Utilities
