// The input is three lines: a pattern, a text and a template.
//
// Besides its own invariants, every search is held against the standard library's ECMAScript engine, which backtracks
// the same way: the leftmost match, the first alternative that succeeds, the longest repetition first. Only the whole
// match is compared; the two disagree on what a group that a later repetition skips still holds.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "diagnostics/regex/compiler.h"
#include "diagnostics/regex/matcher.h"
#include "diagnostics/regex/substitution.h"

namespace {

// The standard engine recurses once per character and node.
constexpr size_t kLongestForStandard = 200;

// Matching is exponential in the number of choices, and slowness is not what is looked for here.
bool IsQuick(const std::string& pattern, const std::string& text) {
  const auto choices =
      std::ranges::count_if(pattern, [](char c) { return c == '*' || c == '+' || c == '?' || c == '|'; });
  return choices <= 1 || choices * (text.size() + 1) <= 36;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Escaped(unsigned char character) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {'\\', 'x', kDigits[character >> 4], kDigits[character & 15]};
}

// A set, after its "[", as the standard engine writes it: every member spelled out, since its ranges compare signed
// characters. A range runs from the member before the hyphen.
std::string SetForStandard(std::string_view& rest) {
  std::string result = "[";
  if (rest.starts_with('^')) {
    result += '^';
    rest.remove_prefix(1);
  }
  std::string members;
  if (rest.starts_with(']') || rest.starts_with('-')) {
    members += rest.front();
    rest.remove_prefix(1);
  }
  while (!rest.starts_with(']')) {
    if (rest.size() >= 2 && rest[0] == '-' && rest[1] != ']') {
      for (int code = static_cast<unsigned char>(members.back()) + 1; code <= static_cast<unsigned char>(rest[1]);
           ++code)
        members += static_cast<char>(code);
      rest.remove_prefix(2);
    } else {
      members += rest.front();
      rest.remove_prefix(1);
    }
  }
  rest.remove_prefix(1);
  for (const char member : members) result += Escaped(member);
  return result + ']';
}

// A pattern that compiled, as the standard engine writes it. Anchors become groups, which may carry a "?".
std::string ForStandard(std::string_view pattern) {
  std::string result;
  while (!pattern.empty()) {
    const char next = pattern.front();
    pattern.remove_prefix(1);
    if (next == '[') {
      result += SetForStandard(pattern);
    } else if (next == '\\') {
      result += Escaped(pattern.front());
      pattern.remove_prefix(1);
    } else if (next == '.') {
      result += "[\\s\\S]";
    } else if (next == '^' || next == '$') {
      result += std::string("(?:") + next + ')';
    } else if (std::string_view("()|?+*").find(next) != std::string_view::npos) {
      result += next;
    } else {
      result += Escaped(next);
    }
  }
  return result;
}

std::optional<std::pair<size_t, size_t>> StandardSearch(const std::string& pattern, const std::string& text,
                                                        bool ignoreCase) {
  auto flags = std::regex::ECMAScript;
  if (ignoreCase) flags |= std::regex::icase;
  const std::regex expression(ForStandard(pattern), flags);
  std::smatch match;
  if (!std::regex_search(text, match, expression)) return std::nullopt;
  return std::pair(static_cast<size_t>(match.position(0)), static_cast<size_t>(match.length(0)));
}

void CheckSearch(const Regex::Compiled& compiled, const std::string& pattern, const std::string& text,
                 const std::string& format, bool ignoreCase) {
  const auto match = Regex::Search(compiled.program.data(), compiled.hints, text.c_str(), ignoreCase);
  const auto unaided = Regex::Search(compiled.program.data(), {}, text.c_str(), ignoreCase);
  Require(match.has_value() == unaided.has_value());
  if (pattern.size() <= kLongestForStandard && text.size() <= kLongestForStandard) {
    const auto standard = StandardSearch(pattern, text, ignoreCase);
    Require(match.has_value() == standard.has_value());
    if (match) {
      Require(static_cast<size_t>(match->startp[0] - text.data()) == standard->first);
      Require(static_cast<size_t>(match->endp[0] - match->startp[0]) == standard->second);
    }
  }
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
  for (std::string* line : {&pattern, &text, &format}) {
    std::getline(lines, *line);
    // Both engines see what a C string holds.
    line->resize(std::char_traits<char>::length(line->c_str()));
  }

  Regex::Compiled compiled;
  try {
    compiled = Regex::Compile(pattern.c_str());
  } catch (const Regex::Error&) {
    return 0;
  }
  if (IsQuick(pattern, text)) {
    for (const bool ignoreCase : {false, true}) CheckSearch(compiled, pattern, text, format, ignoreCase);
  }
  return 0;
}
