#pragma once

#include <string>
#include <string_view>

#include "diagnostics/regex/program.h"

namespace Regex {

// The case of every inserted group. With both, lower case wins.
enum SubstitutionFlag : unsigned { kLowerCase = 1, kUpperCase = 2 };

// The template with the match put in:
//   & or \0   the whole match          \_n         group n in lower case
//   \1 to \9  that group               \\ and \&   a backslash and an ampersand
// Throws Error when the searched text has become shorter than a group.
std::string Expand(std::string_view format, const Groups& groups, unsigned flags);

}  // namespace Regex
