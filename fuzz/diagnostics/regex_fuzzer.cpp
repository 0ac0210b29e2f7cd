// The input is three lines: a pattern, a text and a template.

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "diagnostics/regex/compiler.h"
#include "diagnostics/regex/matcher.h"
#include "diagnostics/regex/substitution.h"

namespace {

// Matching is exponential in the number of choices, and slowness is not what is looked for here.
bool IsQuick(const std::string& pattern, const std::string& text) {
  const auto choices =
      std::ranges::count_if(pattern, [](char c) { return c == '*' || c == '+' || c == '?' || c == '|'; });
  return choices <= 1 || choices * (text.size() + 1) <= 36;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckSearch(const Regex::Compiled& compiled, const std::string& text, const std::string& format, bool ignoreCase) {
  const auto match = Regex::Search(compiled.program.data(), compiled.hints, text.c_str(), ignoreCase);
  const auto unaided = Regex::Search(compiled.program.data(), {}, text.c_str(), ignoreCase);
  Require(match.has_value() == unaided.has_value());
  if (!match) return;
  Require(match->startp == unaided->startp && match->endp == unaided->endp);
  Require(text.data() <= match->startp[0] && match->endp[0] <= text.data() + text.size());
  for (size_t group = 0; group < Regex::kGroupCount; ++group) {
    const char* const start = match->startp[group];
    const char* const end = match->endp[group];
    Require(start ? match->startp[0] <= start && start <= end && end <= match->endp[0] : !end);
  }
  Regex::Expand(format, *match, format.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream lines(std::string(data, data + size));
  std::string pattern, text, format;
  for (std::string* line : {&pattern, &text, &format}) std::getline(lines, *line);

  Regex::Compiled compiled;
  try {
    compiled = Regex::Compile(pattern.c_str());
  } catch (const Regex::Error&) {
    return 0;
  }
  if (IsQuick(pattern, text)) {
    for (const bool ignoreCase : {false, true}) CheckSearch(compiled, text, format, ignoreCase);
  }
  return 0;
}
