#pragma once

#include <optional>

#include "diagnostics/regex/program.h"

namespace Regex {

// The leftmost match. Only the letters A to Z have a case to ignore. Nested repetitions can take exponential time.
//
// The ways not yet tried are kept on the heap, so no text can exhaust the stack. Throws Error when there are about a
// million of them, and for a damaged program.
std::optional<Groups> Search(const char* program, const Hints& hints, const char* text, bool ignoreCase);

}  // namespace Regex
