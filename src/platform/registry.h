// Text values in the registry. A null value name means the key's default value.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>

namespace Platform {

// A REG_SZ or unexpanded REG_EXPAND_SZ value up to its first null, whether or not it was stored with a terminator.
// `view` is 0, KEY_WOW64_32KEY or KEY_WOW64_64KEY.
std::optional<std::wstring> ReadRegistryText(HKEY root, const std::wstring& path, const wchar_t* name, REGSAM view = 0);

// Writes a REG_SZ value, creating the key when it is missing.
[[nodiscard]] LSTATUS WriteRegistryText(HKEY root, const std::wstring& path, const wchar_t* name,
                                        const std::wstring& text, REGSAM view = 0);

}  // namespace Platform
