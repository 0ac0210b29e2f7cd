#include "settings/names.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/path.h"

namespace Varnik::Utilities {

void AppendUpperCase(std::string& target, std::string_view source) {
  for (const char c : source) target += Platform::AsciiUpper(c);
}

std::string UpperCase(std::string_view text) {
  std::string upper;
  AppendUpperCase(upper, text);
  return upper;
}

SectionAndKey NormalizeSectionAndKey(std::string_view section, std::string_view key) {
  return {UpperCase(section), UpperCase(key)};
}

std::string GetFileNameOfPath(const std::string& path) {
  const size_t drive = path.size() > 1 && path[1] == ':' ? 2 : 0;
  return path.substr(std::max(drive, Platform::FolderLength(path, "\\/")));
}

std::string GetUpperCaseFileName(const std::string& path) { return UpperCase(GetFileNameOfPath(path)); }

}  // namespace Varnik::Utilities
