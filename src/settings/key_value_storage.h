#pragma once

#include <functional>
#include <optional>
#include <string>

#include "settings/data_accessor.h"
#include "settings/data_directories.h"
#include "settings/key_value_map.h"
#include "settings/repository.h"

namespace Varnik::Utilities {

// One repository file. Reads are answered from memory after the first. A change opens the file exclusively, starts
// from what it holds at that moment, and reaches memory only once it is saved. An operation fails at once while
// another process holds the file. A damaged file is never written, and one that was damaged at the first read keeps
// the storage failing for the rest of its life. A file of no bytes is an empty store, as every new one is, whatever
// memory still holds: that is what a reset leaves once any process opens the store again.
class KeyValueStorage {
 public:
  struct Stamp {
    FILETIME lastWriteTime;
    DWORD size;
  };

  KeyValueStorage(OwnedLocation location, std::string storeName)
      : location_(std::move(location)), storeName_(std::move(storeName)) {}

  // These keep the contracts of IPersistentKeyValueMap.
  [[nodiscard]] int GetValue(const std::string& section, const std::string& key, std::string& value,
                             const std::string& fileName);
  [[nodiscard]] int SetValue(const std::string& section, const std::string& key, const std::string& value,
                             const std::string& fileName);
  [[nodiscard]] int Delete(const std::string& section, const std::string& key, const std::string& fileName);
  bool HasFile(const std::string& fileName);
  [[nodiscard]] ImportResult Import(std::span<const IniEntry> entries, const std::string& fileName);

  // Reads the file, creating it when it is missing, unless that was done before.
  [[nodiscard]] int OpenStore();
  [[nodiscard]] int LoadIfAcquired(const FileAccessor& accessor);
  bool IsLoaded() const { return document_ || damaged_; }

  // The file as of the last load or save. Too coarse to tell whether it has changed since.
  const Stamp& GetStamp() const { return stamp_; }
  void RefreshStamp();

 private:
  enum class Edit { Made, NotNeeded, Refused };

  FileAccessor Open() const { return {*location_, storeName_, DWORD{OPEN_ALWAYS}}; }
  // Null when the file cannot be read.
  Repository* Document();
  int Change(const std::function<Edit(Repository&)>& edit);
  int LoadStore(const FileAccessor& accessor);
  int SaveStore(const FileAccessor& accessor, Repository changed);

  const OwnedLocation location_;
  const std::string storeName_;
  std::optional<Repository> document_;
  // What the file held when it last agreed with document_.
  std::string bytes_;
  bool damaged_ = false;
  Stamp stamp_{};
};

}  // namespace Varnik::Utilities
