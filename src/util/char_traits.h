// What differs between 8-bit and 16-bit text, for the templates that serve both.
#pragma once

#include "platform/windows.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace Util {

template <class Char>
struct CharTraits;

template <>
struct CharTraits<char> {
  static char ToLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
  static char ToUpper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }
  static bool IsPrintable(char c) { return std::isprint(static_cast<unsigned char>(c)); }
  static std::string Convert(std::wstring_view text) { return Platform::ToAnsi(text); }

  static int Collate(DWORD flags, const char* left, int leftLength, const char* right, int rightLength) {
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, flags, left, leftLength, right, rightLength);
  }

  static int MeasureFormatted(const char* format, va_list arguments) {
    return std::vsnprintf(nullptr, 0, format, arguments);
  }
  // The caller terminates a text that had to be cut.
  static void Print(char* buffer, size_t size, const char* format, va_list arguments) {
    std::vsnprintf(buffer, size, format, arguments);
  }
};

template <>
struct CharTraits<wchar_t> {
  static wchar_t ToLower(wchar_t c) { return std::towlower(c); }
  static wchar_t ToUpper(wchar_t c) { return std::towupper(c); }
  static bool IsSpace(wchar_t c) { return std::iswspace(c); }
  static bool IsPrintable(wchar_t c) { return std::iswprint(c); }
  static std::wstring Convert(std::string_view text) { return Platform::ToWide(text); }

  static int Collate(DWORD flags, const wchar_t* left, int leftLength, const wchar_t* right, int rightLength) {
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, flags, left, leftLength, right, rightLength);
  }

  // The system's own wide printf, in which %s takes wide text.
  static int MeasureFormatted(const wchar_t* format, va_list arguments) { return _vscwprintf(format, arguments); }
  static void Print(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments) {
    _vsnwprintf(buffer, size, format, arguments);
  }
};

// The text up to its terminator or the limit. Nothing beyond either is read.
template <class Char>
std::basic_string_view<Char> BoundedView(const Char* text, size_t limit) {
  size_t length = 0;
  while (length < limit && text[length] != Char{}) ++length;
  return {text, length};
}

}  // namespace Util
