// Names as the settings store compares them.
#pragma once

#include <string>
#include <string_view>

namespace Varnik::Utilities {

// Only a to z change. The names are stored and shared between processes, so they cannot follow a client's C locale.
void AppendUpperCase(std::string& target, std::string_view source);
std::string UpperCase(std::string_view text);

struct SectionAndKey {
  std::string section;
  std::string key;
};

// The names under which a map knows a section and a key.
SectionAndKey NormalizeSectionAndKey(std::string_view section, std::string_view key);

// The name and extension, without drive and folders.
std::string GetFileNameOfPath(const std::string& path);

// The name under which the store knows an INI file.
std::string GetUpperCaseFileName(const std::string& path);

}  // namespace Varnik::Utilities
