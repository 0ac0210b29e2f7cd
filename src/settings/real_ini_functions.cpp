#include "settings/real_ini_functions.h"

#include "platform/module.h"

namespace Varnik::Utilities {
namespace {

template <class Function>
Function* Bind(const char* name) {
  return Platform::FindExport<Function>(LoadLibraryA("Kernel32"), name);
}

const char* NullIfEmpty(const char* text) { return text && *text ? text : nullptr; }

}  // namespace

DWORD RealGetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  DWORD size, const char* path) {
  static const auto read = Bind<decltype(GetPrivateProfileStringA)>("GetPrivateProfileStringA");
  return read ? read(NullIfEmpty(section), NullIfEmpty(key), defaultValue, buffer, size, path) : 0;
}

BOOL RealWritePrivateProfileString(const char* section, const char* key, const char* value, const char* path) {
  static const auto write = Bind<decltype(WritePrivateProfileStringA)>("WritePrivateProfileStringA");
  return write ? write(section, key, value, path) : FALSE;
}

}  // namespace Varnik::Utilities
