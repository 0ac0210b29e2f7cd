#include "productdata/registry/registry_accessor.h"

namespace {

REGSAM RightsOf(AccessMode mode) {
  switch (mode) {
    case AccessMode::Full:
      return KEY_ALL_ACCESS;
    case AccessMode::ReadWrite:
      return KEY_READ | KEY_WRITE;
    case AccessMode::Read32BitView:
      return KEY_READ | KEY_WOW64_32KEY;
    default:
      return KEY_READ;
  }
}

}  // namespace

HKEY CFWRegDataAccessor::GetStoreHive(StoreType store) {
  if (store <= StoreType::Common) return HKEY_LOCAL_MACHINE;
  return store <= StoreType::UserCommon ? HKEY_CURRENT_USER : nullptr;
}

HKEY CFWRegDataAccessor::OpenUserKey() {
  return RegOpenCurrentUser(KEY_ALL_ACCESS, userKey_.Put()) == ERROR_SUCCESS ? userKey_.Get() : HKEY_CURRENT_USER;
}

void CFWRegDataAccessor::CloseUserKey(StoreType store) {
  if (GetStoreHive(store) == HKEY_CURRENT_USER) userKey_.Reset();
}

std::string GetStoreRootPath(StoreType store) {
  switch (store) {
    case StoreType::Product:
    case StoreType::UserProduct:
      return "Software\\Varnik\\Fenwold";
    case StoreType::Registration:
      return "Software\\Varnik\\FenwoldRegistration";
    case StoreType::Common:
    case StoreType::UserCommon:
      return "Software\\Varnik\\FenwoldCommon";
    default:
      return {};
  }
}

DataStatus StatusOfRegistryCall(LSTATUS error) {
  return error == ERROR_KEY_DELETED ? DataStatus::NotOpen : static_cast<DataStatus>(error);
}

KeyResult OpenStoreKey(HKEY hive, const std::string& path, AccessMode mode) {
  KeyResult result;
  result.status = StatusOfRegistryCall(RegOpenKeyExA(hive, path.c_str(), 0, RightsOf(mode), result.key.Put()));
  return result;
}

KeyResult CreateStoreKey(HKEY hive, const std::string& path, AccessMode mode, const char* keyClass) {
  KeyResult result;
  DWORD disposition = REG_OPENED_EXISTING_KEY;
  result.status =
      StatusOfRegistryCall(RegCreateKeyExA(hive, path.c_str(), 0, const_cast<char*>(keyClass), REG_OPTION_NON_VOLATILE,
                                           RightsOf(mode), nullptr, result.key.Put(), &disposition));
  result.created = disposition == REG_CREATED_NEW_KEY;
  return result;
}

DataStatus QueryRegistryValue(HKEY key, const char* name, RegistryValue& value) {
  DWORD size = 0;
  LSTATUS error = ERROR_MORE_DATA;
  while (error == ERROR_MORE_DATA) {
    // More than was asked for: a text stored without its terminator may need room for one.
    size += MAX_PATH;
    value.bytes.assign(size, '\0');
    error = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.bytes.data()), &size);
  }
  value.bytes.resize(error == ERROR_SUCCESS ? size : 0);
  return error == ERROR_FILE_NOT_FOUND ? DataStatus::ValueNotFound : StatusOfRegistryCall(error);
}
