// How this folder's events say where they come from.
#pragma once

#include "util/source_location.h"

// Subscription files select events by unit and by qualified function name. The units do not follow our own file names,
// and a helper may publish in its caller's name, so both are spelled out.
#define UNIT_HERE(unit, function) ::Util::SourceLocation("src\\" unit, __LINE__, function, __PRETTY_FUNCTION__)
#define FILE_PATH_HERE(name) UNIT_HERE("filepath", "FileSystem::" #name)
#define FILE_UTILS_HERE(name) UNIT_HERE("fileutils", "FileSystem::" #name)
#define SHIM_HERE(name) UNIT_HERE("fileaccreplace", "Util::" #name)

namespace Util {

// A caller's text, fit for "%s".
inline const char* Printable(const char* text) { return text ? text : "(null)"; }

}  // namespace Util
