// How this folder's events say where they come from.
#pragma once

#include "util/source_location.h"

// Subscription files select events by these unit names, so they do not follow our own file names.
#define FILE_PATH_HERE ::Util::SourceLocation("src\\filepath", __LINE__, __func__, __PRETTY_FUNCTION__)
#define FILE_UTILS_HERE ::Util::SourceLocation("src\\fileutils", __LINE__, __func__, __PRETTY_FUNCTION__)
#define SHIM_HERE(name) ::Util::SourceLocation("src\\fileaccreplace", __LINE__, "Util::" #name, __PRETTY_FUNCTION__)

namespace Util {

// A caller's text, fit for "%s".
inline const char* Printable(const char* text) { return text ? text : "(null)"; }

}  // namespace Util
