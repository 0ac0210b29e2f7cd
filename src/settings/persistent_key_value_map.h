#pragma once

#include "settings/key_value_map.h"
#include "settings/key_value_storage.h"

namespace Varnik::Utilities {

// The map over an XML repository, which every INI file routed to that repository shares.
class PersistentKeyValueMap final : public IPersistentKeyValueMap {
 public:
  PersistentKeyValueMap(OwnedLocation location, std::string storeName)
      : storage_(std::move(location), std::move(storeName)) {}

  int GetValue(const std::string& section, const std::string& key, std::string& value,
               const std::string& fileName) override {
    return storage_.GetValue(section, key, value, fileName);
  }
  int SetValue(const std::string& section, const std::string& key, const std::string& value,
               const std::string& fileName) override {
    return storage_.SetValue(section, key, value, fileName);
  }
  int Delete(const std::string& section, const std::string& key, const std::string& fileName) override {
    return storage_.Delete(section, key, fileName);
  }
  bool HasFile(const std::string& fileName) override { return storage_.HasFile(fileName); }
  ImportResult Import(std::span<const IniEntry> entries, const std::string& fileName) override {
    return storage_.Import(entries, fileName);
  }

 private:
  KeyValueStorage storage_;
};

}  // namespace Varnik::Utilities
