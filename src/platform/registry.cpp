#include "platform/registry.h"

#include "platform/handle.h"

namespace Platform {

std::optional<std::wstring> ReadRegistryText(HKEY root, const std::wstring& path, const wchar_t* name, REGSAM view) {
  RegistryKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS) return std::nullopt;

  std::wstring text;
  DWORD type = REG_NONE;
  DWORD size = MAX_PATH * sizeof(wchar_t);
  LSTATUS status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    text.assign(size / sizeof(wchar_t) + 1, L'\0');
    status = RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  }
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
  return text;
}

LSTATUS WriteRegistryText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text,
                          REGSAM view) {
  RegistryKey key;
  const LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | view,
                                         nullptr, key.Put(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  return RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace Platform
