// A compiled expression: a magic byte, then nodes. A node is an opcode, the distance to the next node in two bytes
// (high byte first, 0 for none), and an operand.
//
// Nothing in namespace Regex has state outside a call, or needs Windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace Regex {

constexpr char kMagic = '\x9C';
constexpr size_t kFirstNode = 1;
constexpr size_t kNodeHeaderSize = 3;
// Group 0 is the whole match.
constexpr size_t kGroupCount = 10;

enum Opcode : uint8_t {
  END = 0,      // success
  BOL = 1,      // at the start of the text
  EOL = 2,      // at its end
  ANY = 3,      // one character
  ANYOF = 4,    // one character of the null-terminated operand
  ANYBUT = 5,   // one character that the operand lacks
  BRANCH = 6,   // the nodes that follow, or else the next node if that is a BRANCH too
  BACK = 7,     // closes a loop: its distance counts backwards
  EXACTLY = 8,  // the null-terminated operand
  NOTHING = 9,  // the empty text
  STAR = 10,    // the one-character node that follows, as often as possible
  PLUS = 11,    // the same, at least once
  OPEN = 20,    // plus n: the start of group n
  CLOSE = 30,   // plus n: its end
};

// What spares a search from trying every position.
struct Hints {
  char regstart = 0;     // every match begins with this, unless it is 0
  bool reganch = false;  // every match begins at the start of the text
  size_t regmust = 0;    // where in the program a text lies that every match contains
  size_t regmlen = 0;    // its length; 0 for none
};

// Pointers into the searched text. Both are null for a group that took no part.
struct Groups {
  std::array<const char*, kGroupCount> startp{};
  std::array<const char*, kGroupCount> endp{};
};

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Regex
