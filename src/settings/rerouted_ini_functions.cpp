#include "settings/rerouted_ini_functions.h"

#include <cstdlib>
#include <string>

#include "platform/text.h"
#include "settings/ini_shim_logger.h"
#include "settings/legacy_key_value_map.h"
#include "settings/persistent_key_value_map_manager.h"

namespace {

using Varnik::Utilities::PersistentKeyValueMapManager;

constexpr char kWinIni[] = "Win.ini";
constexpr DWORD kNumberSize = 24;

// The number after the source name in each log entry. Readers of the log know them, so they do not follow this file.
enum class Site : unsigned {
  LoadProduct = 49,
  Load = 59,
  Unload = 67,
  GetWinIniInt = 75,
  GetInt = 82,
  GetSection = 104,
  GetSectionNames = 112,
  GetWinIniString = 120,
  GetString = 156,
  WriteSection = 167,
  WriteWinIniString = 204,
  WriteString = 239,
};

void Log(Site site, std::string_view message) {
  Varnik::Utilities::IniShimLogger::Log("src\\reroutedinifunctions", static_cast<unsigned>(site), message);
}

const char* OrEmpty(const char* text) { return text ? text : ""; }
const char* OrWinIni(const char* fileName) { return fileName && *fileName ? fileName : kWinIni; }

// A caller's text for one field of an entry, whose fields are set off by quotes and commas.
std::string Field(const char* text) { return Platform::EscapeControlCharactersAndQuotes(OrEmpty(text)); }
// The source is the one field without quotes around it: a comma of its own would end it, and a caller could follow
// that with a line number of its choice.
std::string SourceField(const char* text) { return Platform::EscapeControlCharactersAnd(OrEmpty(text), "\","); }

// `text` is the default or the value, as `label` says.
std::string CallLine(const char* function, const char* section, const char* key, const char* label, const char* text,
                     const char* fileName, const char* sourceFile, int line) {
  return Platform::Format(R"(,%s, Section,"%s",Key ,"%s" ,%s, "%s",IniFileName, "%s",source, %s,line, %d)", function,
                          Field(section).c_str(), Field(key).c_str(), label, text ? Field(text).c_str() : "NULL",
                          Field(OrWinIni(fileName)).c_str(), SourceField(sourceFile).c_str(), line);
}

bool WritePair(const char* section, std::string_view pair, const char* fileName, const char* sourceFile, int line) {
  const size_t separator = pair.find('=');
  if (separator == pair.npos) return false;
  const std::string key(pair.substr(0, separator));
  const std::string value(pair.substr(separator + 1));
  return _UtilWritePrivateProfileString(section, key.c_str(), value.c_str(), fileName, sourceFile, line);
}

}  // namespace

DWORD _UtilGetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* returnedString,
                                   DWORD size, const char* fileName, const char* sourceFile, int line) {
  Log(Site::GetString,
      CallLine("_UtilGetPrivateProfileString", section, key, "Default", defaultValue, fileName, sourceFile, line));
  return PersistentKeyValueMapManager::Instance().GetValue(OrEmpty(section), OrEmpty(key), defaultValue, returnedString,
                                                           size, OrWinIni(fileName));
}

int _UtilGetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName,
                              const char* sourceFile, int line) {
  Log(Site::GetInt, "_UtilGetPrivateProfileInt Called.");
  char number[kNumberSize] = "";
  _UtilGetPrivateProfileString(section, key, std::to_string(defaultValue).c_str(), number, kNumberSize, fileName,
                               sourceFile, line);
  return std::atoi(number);
}

DWORD _UtilGetPrivateProfileSection(const char* section, char* returnedString, DWORD size, const char* fileName,
                                    const char* sourceFile, int line) {
  Log(Site::GetSection, "Alert! Alert!! Alert!!! _UtilGetPrivateProfileSection being called.");
  return _UtilGetPrivateProfileString(section, nullptr, "", returnedString, size, fileName, sourceFile, line);
}

DWORD _UtilGetPrivateProfileSectionNames(char* returnedString, DWORD size, const char* fileName, const char* sourceFile,
                                         int line) {
  Log(Site::GetSectionNames, "Alert! Alert!! Alert!!! _UtilGetPrivateProfileSectionNames being called.");
  return _UtilGetPrivateProfileString(nullptr, nullptr, "", returnedString, size, fileName, sourceFile, line);
}

BOOL _UtilWritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName,
                                    const char* sourceFile, int line) {
  Log(Site::WriteString,
      CallLine("_UtilWritePrivateProfileString", section, key, "Value", value, fileName, sourceFile, line));
  return PersistentKeyValueMapManager::Instance().SetValue(OrEmpty(section), OrEmpty(key), value, OrWinIni(fileName)) >=
         0;
}

BOOL _UtilWritePrivateProfileSection(const char* section, const char* pairs, const char* fileName,
                                     const char* sourceFile, int line) {
  Log(Site::WriteSection, "Alert! Alert!! Alert!!! _UtilWritePrivateProfileSection being called.");
  if (!pairs || !*pairs) return _UtilWritePrivateProfileString(section, nullptr, nullptr, fileName, sourceFile, line);
  bool allWritten = true;
  while (*pairs) allWritten &= WritePair(section, Varnik::Utilities::NextListEntry(pairs), fileName, sourceFile, line);
  return allWritten;
}

int _UtilGetProfileInt(const char* section, const char* key, int defaultValue, const char* sourceFile, int line) {
  Log(Site::GetWinIniInt, "_UtilGetProfileInt Called.");
  return _UtilGetPrivateProfileInt(section, key, defaultValue, kWinIni, sourceFile, line);
}

DWORD _UtilGetProfileString(const char* section, const char* key, const char* defaultValue, char* returnedString,
                            DWORD size, const char* sourceFile, int line) {
  Log(Site::GetWinIniString, "_UtilGetProfileString Called.");
  return _UtilGetPrivateProfileString(section, key, defaultValue, returnedString, size, kWinIni, sourceFile, line);
}

BOOL _UtilWriteProfileString(const char* section, const char* key, const char* value, const char* sourceFile,
                             int line) {
  Log(Site::WriteWinIniString, "_UtilWriteProfileString Called.");
  return _UtilWritePrivateProfileString(section, key, value, kWinIni, sourceFile, line);
}

int UtilProfileLoad(const char*, int) {
  Log(Site::Load, "UtilProfileLoad Called.");
  return 0;
}

int UtilProfileLoad(const char* version, const char* stratum, const char* product, const char*, int) {
  Log(Site::LoadProduct, "UtilProfileLoad Called.");
  PersistentKeyValueMapManager::Instance().SetProductInfo(OrEmpty(version), OrEmpty(stratum), OrEmpty(product));
  return 0;
}

int UtilProfileUnload(const char*, int) {
  Log(Site::Unload, "UtilProfileUnload Called.");
  PersistentKeyValueMapManager::Instance().ResetMaps();
  return 0;
}
