/*
 * Builds the result by taking one element at a time off the front of the template and appending
 * what it stands for. Group texts are copied from the searched text, which must still exist.
 */
#include "diagnostics/regex/substitution.h"

#include <algorithm>

#include "platform/ascii.h"

namespace Regex {
namespace {

bool HasDigitAt(std::string_view text, size_t position) {
  return position < text.size() && Platform::IsAsciiDigit(text[position]);
}

std::string GroupText(const Groups& groups, size_t group, unsigned flags) {
  const char* const start = groups.startp[group];
  const char* const end = groups.endp[group];
  if (!start || !end) return {};
  // A terminator within the group means that the text was shortened after the match.
  if (std::find(start, end, '\0') != end) throw Error("damaged match string");
  std::string text(start, end);
  if (flags & (kLowerCase | kUpperCase))
    std::ranges::transform(text, text.begin(), flags & kLowerCase ? Platform::AsciiLower : Platform::AsciiUpper);
  return text;
}

}  // namespace

std::string Expand(std::string_view format, const Groups& groups, unsigned flags) {
  std::string result;
  const auto replace = [&](size_t length, std::string_view text) {
    result += text;
    format.remove_prefix(length);
  };
  // A backslash that begins none of these forms is copied as it is. With the match "Foo", the
  // template <\_0\&> gives <foo&>.
  while (!format.empty()) {
    if (format.starts_with('&')) {
      replace(1, GroupText(groups, 0, flags));
    } else if (format.starts_with('\\') && HasDigitAt(format, 1)) {
      replace(2, GroupText(groups, format[1] - '0', flags));
    } else if (format.starts_with("\\_") && HasDigitAt(format, 2)) {
      replace(3, GroupText(groups, format[2] - '0', kLowerCase));
    } else if (format.starts_with("\\\\") || format.starts_with("\\&")) {
      replace(2, format.substr(1, 1));
    } else {
      replace(1, format.substr(0, 1));
    }
  }
  return result;
}

}  // namespace Regex
