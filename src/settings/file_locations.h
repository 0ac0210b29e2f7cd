// The switches of FileLocations.ini, section [debugging], and the folders in which that file is found. It lies beside
// the process's executable; under a FWEXE folder it is copied once to the data twin and read there.
#pragma once

#include <optional>
#include <string>

namespace Varnik::Utilities {

// Each switch is read once per process.

// DataDirectoryReleaseMode=1 moves every routed file to the developer data directory.
bool IsDataDirectoryReleaseMode();
// Routed files are plain INI files, unless IniLegacyMode=0 moves them into the XML repositories.
bool IsIniLegacyMode();
// IsIniLogOn=1 switches the INI-shim log on.
bool IsIniLogOn();

// At most 9 characters of the value; empty when there is none.
std::string ReadFileLocationsSetting(const char* section, const char* key);

// Folders end with a backslash, and all but the first are in upper case.
std::string GetExecutableFolder();
std::string GetUpperCaseExecutableFolder();
// FWDATA beside the innermost FWEXE folder that the executable lies under, if there is one.
std::optional<std::string> GetDataTwinFolder();
// The data twin, or else FWDATA below the executable's folder.
std::string GetModuleDataDirectory();

// Copies the file unless the module data directory has one of that name. Gives the copy's path even if it failed.
std::string CopyToModuleDataDirectory(const std::string& source, const std::string& fileName);

}  // namespace Varnik::Utilities
