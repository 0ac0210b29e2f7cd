#include "settings/file_locations.h"

#include "platform/folders.h"
#include "settings/data_directories.h"
#include "settings/names.h"
#include "settings/real_ini_functions.h"

namespace Varnik::Utilities {
namespace {

constexpr char kFileName[] = "FileLocations.ini";
constexpr char kSection[] = "debugging";
constexpr char kExecutableFolder[] = "\\FWEXE\\";
constexpr char kDataFolder[] = "\\FWDATA\\";
constexpr DWORD kValueSize = 10;

}  // namespace

bool IsDataDirectoryReleaseMode() {
  static const bool on = ReadFileLocationsSetting(kSection, "DataDirectoryReleaseMode") == "1";
  return on;
}

bool IsIniLegacyMode() {
  static const bool on = ReadFileLocationsSetting(kSection, "IniLegacyMode") != "0";
  return on;
}

bool IsIniLogOn() {
  static const bool on = ReadFileLocationsSetting(kSection, "IsIniLogOn") == "1";
  return on;
}

std::string ReadFileLocationsSetting(const char* section, const char* key) {
  std::string path = GetUpperCaseExecutableFolder() + kFileName;
  if (GetDataTwinFolder()) path = CopyToModuleDataDirectory(path, kFileName);
  char value[kValueSize] = "";
  RealGetPrivateProfileString(section, key, "", value, kValueSize, path.c_str());
  return value;
}

std::string GetExecutableFolder() { return Platform::ModuleFolder(nullptr); }

std::string GetUpperCaseExecutableFolder() { return UpperCase(GetExecutableFolder()); }

std::optional<std::string> GetDataTwinFolder() {
  const std::string folder = GetUpperCaseExecutableFolder();
  const size_t found = folder.rfind(kExecutableFolder);
  if (found == folder.npos) return std::nullopt;
  return folder.substr(0, found) + kDataFolder;
}

std::string GetModuleDataDirectory() {
  return GetDataTwinFolder().value_or(GetUpperCaseExecutableFolder() + kDataFolder);
}

std::string CopyToModuleDataDirectory(const std::string& source, const std::string& fileName) {
  const std::string folder = GetModuleDataDirectory();
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string target = folder + fileName;
  const LocationPrivilegePolicy<UserDefinedDirectory, StdUser, WriteAccess> location(CurrentProductStratumInfo());
  if (!FileExistsInLocation(location, target)) CopyFileInLocation(location, source, target, /*failIfExists=*/true);
  return target;
}

}  // namespace Varnik::Utilities
