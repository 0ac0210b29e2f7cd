/*
 * Wraps the compiler, matcher and template expansion for callers that expect no exceptions:
 * Reporting turns their errors into an empty result and a call of the error hook. A compiled
 * program is one block, its head followed by the nodes. RegExecute leaves its match in the head,
 * where RegSubstitute reads it, so the two must run in that order.
 */
#include "diagnostics/regex/reg_exp.h"

#include <atomic>
#include <new>

#include "diagnostics/regex/compiler.h"
#include "diagnostics/regex/matcher.h"

namespace {

constinit std::atomic<RegExp::ErrorHook> errorHook = nullptr;

void Report(const char* text) {
  // The hook is loaded once, so another thread that clears it between the test and the call can't
  // cause a call through null.
  if (const RegExp::ErrorHook hook = errorHook) hook(text);
}

// The body's result, or an empty one after its failure has been reported.
template <class Body>
auto Reporting(Body body) -> decltype(body()) {
  try {
    return body();
  } catch (const Regex::Error& error) {
    Report(error.what());
  } catch (const std::bad_alloc&) {
    Report("out of space");
  }
  return {};
}

// Leaves the program as it was, which is why OccursIn can be const.
std::optional<Regex::Groups> Search(const RegProgram* program, const char* text, bool ignoreCase) {
  return Reporting([&] {
    if (!program) throw Regex::Error("NULL parameter");
    return Regex::Search(program->Nodes(), program->hints, text, ignoreCase);
  });
}

}  // namespace

RegProgramPtr RegCompile(const char* pattern) {
  return Reporting([&] {
    const Regex::Compiled compiled = Regex::Compile(pattern);
    void* const block = Util::MemoryManager()->AllocPtr(sizeof(RegProgram) + compiled.program.size());
    if (!block) throw std::bad_alloc();
    RegProgramPtr program(new (block) RegProgram{{}, compiled.hints});
    // Copied by length, because the nodes contain null bytes.
    compiled.program.copy(program->Nodes(), compiled.program.size());
    return program;
  });
}

int RegExecute(RegProgram* program, const char* text, bool ignoreCase) {
  const auto match = Search(program, text, ignoreCase);
  // A failed search clears the previous match, so a later substitution inserts empty groups and
  // not pieces of an earlier text.
  if (program) program->lastMatch = match.value_or(Regex::Groups());
  return match.has_value();
}

bool RegSubstitute(const RegProgram* program, const char* format, std::string& dest, unsigned flags) {
  return Reporting([&] {
    if (!program || !format) throw Regex::Error("NULL parm to regsub");
    if (*program->Nodes() != Regex::kMagic) throw Regex::Error("damaged regexp fed to regsub");
    // The assignment happens only after the expansion has succeeded, so on failure the caller's
    // string is unchanged.
    dest = Regex::Expand(format, program->lastMatch, flags);
    return true;
  });
}

bool RegSubstitute(const RegProgram* program, const char* format, char* dest, unsigned flags, int destSize) {
  std::string text;
  // A null buffer is passed on as a null program, so that it is reported in the same way.
  const bool expanded = RegSubstitute(dest ? program : nullptr, format, text, flags);
  if (!dest || destSize <= 0) return false;
  // With destSize 4, "abcd" is cut to "abc" plus the terminator, and the result is false. After a
  // failed expansion the text is empty, and so is the buffer.
  const size_t length = text.copy(dest, destSize - 1);
  dest[length] = '\0';
  return expanded && length == text.size();
}

bool RegExp::Compile(const char* pattern) {
  // The old program is replaced even when the new pattern is faulty, and then nothing matches.
  program_ = RegCompile(pattern);
  return program_ != nullptr;
}

bool RegExp::OccursIn(const char* text, bool ignoreCase) const {
  return program_ && Search(program_.get(), text, ignoreCase);
}

bool RegExp::SubstitutePattern(const char* pattern, const char* text, const char* format, std::string& dest,
                               unsigned flags, bool ignoreCase) {
  RegExp expression(pattern);
  return expression.Match(text, ignoreCase) && expression.Substitute(format, dest, flags);
}

void RegExp::SetErrorHook(ErrorHook hook) { errorHook = hook; }
