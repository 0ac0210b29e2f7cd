// Where the stores lie in the registry, and the few key operations that nodes and the reader/writer share.
#pragma once

#include "platform/windows.h"

#include <string>

#include "platform/handle.h"
#include "productdata/singleton.h"
#include "productdata/stores.h"

class CFWRegDataAccessor : public Singleton<CFWRegDataAccessor> {
 public:
  // Null for a store that is not in the registry.
  static HKEY GetStoreHive(StoreType store);

  // The key of the user whom the thread impersonates, kept until it is closed. For one thread at a time.
  HKEY OpenUserKey();
  void CloseUserKey(StoreType store);

 private:
  Platform::RegistryKey userKey_;
};

// The store's key below its hive; empty for a store that is not in the registry.
std::string GetStoreRootPath(StoreType store);

DataStatus StatusOfRegistryCall(LSTATUS error);

struct KeyResult {
  Platform::RegistryKey key;
  DataStatus status = DataStatus::Ok;
  bool created = false;
};

KeyResult OpenStoreKey(HKEY hive, const std::string& path, AccessMode mode);
KeyResult CreateStoreKey(HKEY hive, const std::string& path, AccessMode mode, const char* keyClass);

struct RegistryValue {
  // Up to the first null, whether or not the value was stored with one.
  std::string Text() const { return bytes.substr(0, bytes.find('\0')); }

  DWORD type = REG_NONE;
  std::string bytes;
};

[[nodiscard]] DataStatus QueryRegistryValue(HKEY key, const char* name, RegistryValue& value);
