#pragma once

#include <string_view>

namespace Varnik::Utilities::IniShimLogger {

// Appends one entry to IniShimLogger.txt when FileLocations.ini has switched the log on. The file lies in the logging
// data directory, which must exist, or in release mode under the module data directory. A process's first entry moves
// the previous log aside. An entry that cannot be written is dropped.
void Log(std::string_view source, unsigned line, std::string_view message);

}  // namespace Varnik::Utilities::IniShimLogger
