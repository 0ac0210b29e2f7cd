#include "platform/command_line.h"

namespace Platform {

std::wstring QuoteArgument(std::wstring_view text) {
  const bool plain = !text.empty() && text.find_first_of(L" \t\n\v\"") == text.npos;
  return plain ? std::wstring(text) : AlwaysQuoteArgument(text);
}

std::wstring AlwaysQuoteArgument(std::wstring_view text) {
  // Backslashes are literal except before a quote, where they must be doubled.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t character : text) {
    if (character == L'"') quoted.append(backslashes + 1, L'\\');
    backslashes = character == L'\\' ? backslashes + 1 : 0;
    quoted += character;
  }
  return quoted.append(backslashes, L'\\') + L'"';
}

}  // namespace Platform
