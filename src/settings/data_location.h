// A folder of the settings store, and what can be done with the file names in it. File names are ANSI text and full
// paths wide text. A DWORD result is 0 or a Win32 error code unless it says otherwise.
#pragma once

#include "platform/windows.h"

#include <string>

#include "settings/product_stratum_info.h"

namespace Varnik::Utilities {

// Stands for an error code where nothing was done, or where no reason is known.
constexpr DWORD kNoResult = 0xFFFFFFFF;

// The root of the directory kinds in data_directories.h.
class PersistentDataLocation {
 public:
  // The identity must outlive the location.
  explicit PersistentDataLocation(ProductStratumInfo& identity) : identity_(identity) {}
  virtual ~PersistentDataLocation() = default;

  // The folder, or the empty text where names stand as they are given.
  virtual std::wstring GetPath() const { return {}; }

  // Creates the missing folders of a path; kNoResult when it exists already.
  DWORD CreateDirectoryPath(const std::wstring& path) const;

  // Creates an empty file unless the path exists; kNoResult when that fails.
  DWORD CreateFile(const std::wstring& path) const;

  // For new folders and files. Null lets them inherit from their parent.
  SECURITY_ATTRIBUTES* GetSecurityAttributes() const { return nullptr; }

 protected:
  ProductStratumInfo& Identity() const { return identity_; }

 private:
  ProductStratumInfo& identity_;
};

// The name in the location's folder. A name with a colon or a doubled backslash is complete already.
std::wstring MakeFullPath(const PersistentDataLocation& location, const std::wstring& name);

// Creates every missing folder below the path's drive or share, its last part included.
DWORD CreateMissingFolders(const std::wstring& path, SECURITY_ATTRIBUTES* security);

bool FileExistsInLocation(const PersistentDataLocation& location, const std::string& name,
                          WIN32_FILE_ATTRIBUTE_DATA* attributes = nullptr);
DWORD CopyFileInLocation(const PersistentDataLocation& location, const std::string& source, const std::string& target,
                         bool failIfExists);
// Never replaces the target.
DWORD MoveFileInLocation(const PersistentDataLocation& location, const std::string& source, const std::string& target);

// Moves the file, if there is one, to its name followed by ".old" and the first free number.
DWORD RotateLocationFile(const PersistentDataLocation& location, const std::string& name);

}  // namespace Varnik::Utilities
