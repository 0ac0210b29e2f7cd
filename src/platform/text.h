// Text conversion, formatting and comparison.
#pragma once

#include "platform/windows.h"

#include <cstdarg>
#include <string>
#include <string_view>

namespace Platform {

// Both keep embedded nulls. A character that the code page lacks becomes its default character.
std::wstring ToWide(std::string_view text, UINT codePage = CP_ACP);
std::string ToAnsi(std::wstring_view text, UINT codePage = CP_ACP);

// Whether every byte belongs to a character of the ANSI code page, so that ToWide loses nothing. Text from another
// process may fail this: each process has its own code page.
bool IsAnsiText(std::string_view text);

// Outside text made safe for one line of a log: CR, LF and TAB become \r, \n and \t, and every other control
// character (below 0x20, and 0x7f) becomes \x and two hex digits, so that no caller can end a line or forge a field.
// Everything else, backslashes included, is kept as it is.
std::string EscapeControlCharacters(std::string_view text);

// The same, and a double quote as \x22 too: for logs whose fields are set off by double quotes, so that no caller can
// close a field early and forge the ones after it.
std::string EscapeControlCharactersAndQuotes(std::string_view text);

// The same for a field that ends at any of `delimiters`: control characters as above, and each delimiter as \x and two
// hex digits.
std::string EscapeControlCharactersAnd(std::string_view text, std::string_view delimiters);

// printf into a string of whatever length is needed.
[[gnu::format(gnu_printf, 1, 2)]] std::string Format(const char* format, ...);
std::string FormatV(const char* format, va_list arguments);

// Orders two texts as the system locale does, ignoring case: negative, zero or positive.
int CompareNoCase(std::string_view left, std::string_view right);
inline bool EqualsNoCase(std::string_view left, std::string_view right) { return CompareNoCase(left, right) == 0; }

// For ordered containers whose keys ignore case.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view left, std::string_view right) const { return CompareNoCase(left, right) < 0; }
};

// A C string that may be null, as a view.
template <class Char>
std::basic_string_view<Char> ViewOf(const Char* text) {
  return text ? std::basic_string_view<Char>(text) : std::basic_string_view<Char>();
}

}  // namespace Platform
