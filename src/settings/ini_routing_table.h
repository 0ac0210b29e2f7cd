// Where the host's INI files live. A file that has no route is used at the path that the caller gives.
#pragma once

#include <span>
#include <string_view>

#include "settings/data_directories.h"

namespace Varnik::Utilities {

// A repository file.
struct Store {
  std::string_view name;
  DirectoryKind directory;
};

// In release mode the developer data directory takes the place of both directories.
struct IniRoute {
  // In upper case: a file name, or an extension with its point.
  std::string_view name;
  // Where it lies as a plain INI file.
  DirectoryKind directory;
  // Where it lies when legacy mode is off.
  Store store;
  bool alwaysLegacy = false;
};

std::span<const IniRoute> IniRoutingTable();

// The route that an upper-case file name has by its extension, or null.
const IniRoute* FindExtensionRoute(std::string_view fileName);

}  // namespace Varnik::Utilities
