// Regular expressions: parser.h has the syntax of patterns, substitution.h that of templates.
//
// Nothing here throws. A failure gives null, 0 or false, and its text goes to the error hook. Threads may use different
// programs at the same time, and share one as long as they only call what is const.
#pragma once

#include <memory>
#include <string>

#include "diagnostics/regex/program.h"
#include "diagnostics/regex/substitution.h"
#include "util/memory_manager.h"

// The head of a block from the memory manager. The nodes follow it.
struct RegProgram {
  char* Nodes() { return reinterpret_cast<char*>(this + 1); }
  const char* Nodes() const { return reinterpret_cast<const char*>(this + 1); }

  Regex::Groups lastMatch;
  Regex::Hints hints;
};

using RegProgramPtr = std::unique_ptr<RegProgram, Util::FreePtrDeleter>;

RegProgramPtr RegCompile(const char* pattern);

// 1 when the text holds a match, which the program then keeps. The text must outlast any substitution.
int RegExecute(RegProgram* program, const char* text, bool ignoreCase);

// Expand the template with the program's last match. The first form knows no limit. The second writes at most
// `destSize` characters, the terminator included, and is false when the text had to be cut. A buffer has a size: with 0
// or less, -1 among them, it writes nothing and is false.
[[nodiscard]] bool RegSubstitute(const RegProgram* program, const char* format, std::string& dest, unsigned flags);
[[nodiscard]] bool RegSubstitute(const RegProgram* program, const char* format, char* dest, unsigned flags,
                                 int destSize);

// Without a program, nothing matches.
class RegExp {
 public:
  using ErrorHook = void (*)(const char* text);

  RegExp() = default;
  explicit RegExp(const char* pattern) : program_(RegCompile(pattern)) {}

  [[nodiscard]] bool Compile(const char* pattern);

  // Keeps the match for Substitute.
  bool Match(const char* text, bool ignoreCase) { return program_ && RegExecute(program_.get(), text, ignoreCase); }
  // Keeps nothing.
  bool OccursIn(const char* text, bool ignoreCase) const;
  [[nodiscard]] bool Substitute(const char* format, std::string& dest, unsigned flags) const {
    return RegSubstitute(program_.get(), format, dest, flags);
  }

  static bool MatchPattern(const char* pattern, const char* text, bool ignoreCase) {
    return RegExp(pattern).Match(text, ignoreCase);
  }
  [[nodiscard]] static bool SubstitutePattern(const char* pattern, const char* text, const char* format,
                                              std::string& dest, unsigned flags, bool ignoreCase);

  // For the whole process. With null, as at the start, errors are silent.
  static void SetErrorHook(ErrorHook hook);

 private:
  RegProgramPtr program_;
};
