#include "platform/module.h"

// Placed by the linker at the start of the image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace Platform {

HMODULE ThisModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

std::wstring ModulePath(HMODULE module) {
  for (DWORD capacity = MAX_PATH;; capacity *= 2) {
    std::wstring path(capacity, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), capacity);
    if (length < capacity) {
      path.resize(length);
      return path;
    }
  }
}

void PinThisModule() {
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(&__ImageBase), &pinned);
}

std::optional<std::wstring> LoadResourceString(HMODULE module, UINT id) {
  // With a buffer size of 0 the call hands out the address of the unterminated resource itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0) return std::nullopt;
  return std::wstring(text, length);
}

}  // namespace Platform
