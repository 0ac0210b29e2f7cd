#pragma once

#include <string>

#include "diagnostics/regex/program.h"

namespace Regex {

struct Compiled {
  std::string program;
  Hints hints;
};

// Throws Error for a faulty pattern (see parser.h), and for a program of 32767 bytes or more.
Compiled Compile(const char* pattern);

}  // namespace Regex
