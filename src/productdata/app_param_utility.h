// Which versions and flavors of the host are installed on this machine, and where.
//
// A version and flavor counts as installed when the executable that its "Path" value names carries that major version
// and the flavor is confirmed: from version 15 by the flavor's own executable in the same folder, before that by the
// installed-flavor file there. Versions below 12 are legacy versions, which have no flavors.
//
// A `version` argument of 0 or more selects that major version, and kEveryVersion all. For flavors, another negative
// number -N selects every version below N.
#pragma once

#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "productdata/registry/registry_nodes.h"
#include "productdata/stores.h"

struct VersionList {
  enum class Result { Ok = 0, NothingInstalled = 2, NoProductBranch = -1, NoEntry = -2 };

  // Room for the longest entry with its terminator.
  size_t MaxLength() const;

  Result result;
  // Such as "29.0-vesko", or "10.0" for a legacy version. Empty unless the result is Ok.
  std::vector<std::string> entries = {};
};

class CAppParamUtility {
 public:
  static constexpr int kEveryVersion = -1;

  static uint32_t CountVersionFlavors(int version, bool include32BitView);
  static uint32_t CountInstalledFlavors(int version, bool checkInstalled, AccessMode view);
  static uint32_t CountLegacyVersions(int version, bool checkPath = true);

  static VersionList GetVersionFlavors(int version);
  static VersionList GetVersionFlavors32(int version);
  static VersionList GetLegacyVersions(int version);
  // Without the check, these list whatever the registry names.
  static VersionList GetVersionFlavorList(int version, bool checkInstalled, AccessMode view);
  static VersionList GetLegacyVersionList(int version, bool checkPath);

  static bool IsFlavorInstalledAt(CFWFlavorNode& node, bool use32BitExe);

  enum class FolderResult { Ok = 0, TooLong = -1, NoBackslash = -2 };
  // The folder keeps its trailing backslash.
  [[nodiscard]] static FolderResult GetFolderOfPath(const std::string& path, std::string& folder,
                                                    size_t maxLength = std::string::npos);

  // Attributes other than 0 must be exactly the file's.
  static bool FileExists(const std::string& path, DWORD attributes = 0);

  // An executable's ProductVersion text reads like "29.0 R4": its major version, and its second word.
  static constexpr int kNoVersion = -1;
  static constexpr int kUnreadableVersion = -2;
  static constexpr int kOutOfMemory = -3;
  static int GetExeProductVersion(const std::string& path);
  static std::optional<std::string> GetExeRelease(const std::string& path);

  // Empty when the installed-flavor file is missing or damaged; nothing when the path has no folder.
  static std::optional<std::string> ReadFlavorBesideExe(const std::string& exePath, bool reload);

  struct ExeSummary {
    static constexpr int kFlavored = 0;
    static constexpr int kLegacy = 2;
    static constexpr int kNoFolder = -4;

    int result;  // one of the above, or the major version itself when that is below 1
    int version;
    std::string flavor = {};  // known only below version 15
  };
  static ExeSummary SummarizeExe(const std::string& path);

  // Local time in the form "02/13/2022 11:35:30 AM".
  static std::string FormatTime(std::time_t time);
  // Answers 0, or -104 to -109 for the first of the six separators that is not in its place.
  [[nodiscard]] static int ParseTime(const std::string& text, std::time_t& time);

  static constexpr const char* GetLauncherFileName() { return "fwolauncher.dat"; }
};

// The installation's common-files folder, from the default registry view. False, leaving the path empty, when it is
// not recorded or does not fit.
[[nodiscard]] bool GetCommonFilesPath(std::span<char> path);
