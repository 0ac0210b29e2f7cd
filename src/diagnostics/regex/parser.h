// The syntax of patterns, in which ^ $ . [ ( ) | ? + * \ are special:
//   expression   branches separated by |
//   branch       items, each followed by at most one of * + ?
//   item         (expression)   .   ^   $   [set]   [^set]   \c for the character c   a run of ordinary characters
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/regex/program.h"

namespace Regex {

enum class Repeat { Once, ZeroOrMore, OneOrMore, Optional };

struct Piece;
using Branch = std::vector<Piece>;
using Expression = std::vector<Branch>;

struct Piece {
  Opcode item = NOTHING;  // OPEN for a group
  std::string operand = {};
  size_t group = 0;
  Expression inside = {};
  Repeat repeat = Repeat::Once;
};

// Throws Error. The limit of nine groups also bounds the depth of the result, and of the parser's recursion.
Expression Parse(std::string_view pattern);

}  // namespace Regex
