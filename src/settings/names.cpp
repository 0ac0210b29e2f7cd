#include "settings/names.h"

#include "platform/ascii.h"
#include "platform/text.h"

namespace Varnik::Utilities {

void AppendUpperCase(std::string& target, std::string_view source) {
  for (const char c : source) target += Platform::AsciiUpper(c);
}

std::string UpperCase(std::string_view text) {
  std::string upper;
  AppendUpperCase(upper, text);
  return upper;
}

std::string GetFileNameOfPath(const std::string& path) {
  // As wide text, because the second byte of a double-byte character can look like a backslash.
  std::wstring name = Platform::ToWide(path);
  if (name.size() > 1 && name[1] == L':') name.erase(0, 2);
  return Platform::ToAnsi(name.substr(name.find_last_of(L"\\/") + 1));
}

std::string GetUpperCaseFileName(const std::string& path) { return UpperCase(GetFileNameOfPath(path)); }

}  // namespace Varnik::Utilities
