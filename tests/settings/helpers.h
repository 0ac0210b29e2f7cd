#pragma once

#include <filesystem>
#include <string>

#include "settings/rerouted_ini_functions.h"
#include "support/files.h"
#include "support/process.h"

namespace Testing {

inline constexpr char kXmlMode[] = "IniLegacyMode=0\n";

// A copy of the test program in a new folder, beside a FileLocations.ini with these switches.
inline std::filesystem::path ProgramWith(const std::string& switches, const std::filesystem::path& subfolder = "bin") {
  const auto folder = MakeScratchFolder() / subfolder;
  WriteFile(folder / "FileLocations.ini", "[debugging]\n" + switches);
  return CopyThisProgram(folder / "client.exe");
}

inline std::filesystem::path CompanyFolder() { return R"(C:\ProgramData\Varnik)"; }

// Gives the running test a product folder of its own, which does not exist yet.
inline std::filesystem::path LoadOwnProduct() {
  const std::string version = testing::UnitTest::GetInstance()->current_test_info()->name();
  UtilProfileLoad(version.c_str(), "<NA>", "Fenwold", "test", 1);
  return CompanyFolder() / ("Fenwold " + version);
}

// The characters that the call counts, or "(default)".
inline std::string Read(const char* section, const char* key, const std::filesystem::path& file) {
  std::string text(20000, '#');
  text.resize(_UtilGetPrivateProfileString(section, key, "(default)", text.data(), static_cast<DWORD>(text.size()),
                                           file.string().c_str(), "test", 2));
  return text;
}

inline bool Write(const char* section, const char* key, const char* value, const std::filesystem::path& file) {
  return _UtilWritePrivateProfileString(section, key, value, file.string().c_str(), "test", 3);
}

}  // namespace Testing
