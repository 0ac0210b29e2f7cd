#include "platform/text.h"

#include <climits>
#include <cstdio>
#include <stdexcept>

#include "platform/lifetime.h"

namespace Platform {
namespace {

int CheckedLength(size_t length) {
  if (length > INT_MAX) throw std::length_error("text too long");
  return static_cast<int>(length);
}

// Control characters, and the characters of `alsoEscaped`, in their visible forms.
std::string Escaped(std::string_view text, std::string_view alsoEscaped) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f && alsoEscaped.find(c) == alsoEscaped.npos) {
      escaped += c;
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\t') {
      escaped += "\\t";
    } else {
      escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return escaped;
}

}  // namespace

std::wstring ToWide(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), length));
  return wide;
}

std::string ToAnsi(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

bool IsAnsiText(std::string_view text) {
  // Some code pages carry their unassigned bytes through unharmed, and some have two spellings of one character.
  return ToAnsi(ToWide(text)) == text ||
         MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), CheckedLength(text.size()), nullptr, 0) > 0;
}

std::string EscapeControlCharacters(std::string_view text) { return Escaped(text, ""); }

std::string EscapeControlCharactersAndQuotes(std::string_view text) { return Escaped(text, "\""); }

std::string EscapeControlCharactersAnd(std::string_view text, std::string_view delimiters) {
  return Escaped(text, delimiters);
}

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const ScopeExit end([&] { va_end(arguments); });
  return FormatV(format, arguments);
}

std::string FormatV(const char* format, va_list arguments) {
  char shortText[256];
  va_list firstTry;
  va_copy(firstTry, arguments);
  const int length = std::vsnprintf(shortText, sizeof shortText, format, firstTry);
  va_end(firstTry);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof shortText) return std::string(shortText, length);

  std::string text(length, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

int CompareNoCase(std::string_view left, std::string_view right) {
  if (left.empty() || right.empty()) return left.compare(right);
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, left.data(),
                        CheckedLength(left.size()), right.data(), CheckedLength(right.size())) -
         CSTR_EQUAL;
}

}  // namespace Platform
