#include "platform/xml_text.h"

#include <algorithm>

#include "platform/text.h"

namespace Platform {
namespace {

struct CharacterRange {
  wchar_t first;
  wchar_t last;
};

// The letters of the ANSI code pages that every edition of XML 1.0 allows in names.
constexpr CharacterRange kNameStarts[] = {
    {L'A', L'Z'},     {L'_', L'_'},     {L'a', L'z'},     {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x0131},
    {0x0134, 0x013E}, {0x0141, 0x0148}, {0x014A, 0x017E}, {0x038E, 0x03A1}, {0x03A3, 0x03CE}, {0x0401, 0x040C},
    {0x040E, 0x044F}, {0x0451, 0x045C}, {0x045E, 0x0481}, {0x05D0, 0x05EA}, {0x0621, 0x063A}, {0x0641, 0x064A},
    {0x0E01, 0x0E2E}, {0x3041, 0x3094}, {0x30A1, 0x30FA}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
};

constexpr wchar_t kLastAscii = 0x7F;
constexpr wchar_t kLastXmlCharacter = 0xFFFD;

bool IsNameStart(wchar_t c) {
  return std::ranges::any_of(kNameStarts, [c](CharacterRange range) { return c >= range.first && c <= range.last; });
}

bool IsNameCharacter(wchar_t c) { return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.'; }

bool IsSingleXmlCharacter(wchar_t c) {
  if (c < L' ') return c == L'\t' || c == L'\n' || c == L'\r';
  return c <= kLastXmlCharacter && !IS_HIGH_SURROGATE(c) && !IS_LOW_SURROGATE(c);
}

// One code unit, or the two of a surrogate pair.
std::wstring_view TakeCharacter(std::wstring_view& text) {
  const std::wstring_view character = text.substr(0, text.size() > 1 && IS_SURROGATE_PAIR(text[0], text[1]) ? 2 : 1);
  text.remove_prefix(character.size());
  return character;
}

unsigned CodePoint(std::wstring_view character) {
  if (character.size() == 1) return character[0];
  return 0x10000 + ((character[0] - HIGH_SURROGATE_START) << 10) + (character[1] - LOW_SURROGATE_START);
}

}  // namespace

bool IsXmlText(std::wstring_view text) {
  while (!text.empty()) {
    const std::wstring_view character = TakeCharacter(text);
    if (character.size() == 1 && !IsSingleXmlCharacter(character[0])) return false;
  }
  return true;
}

bool IsXmlName(std::wstring_view name) {
  return !name.empty() && IsNameStart(name.front()) && std::ranges::all_of(name, IsNameCharacter);
}

std::wstring XPathLiteral(std::wstring_view text) {
  if (text.find(L'\'') == text.npos) return L'\'' + std::wstring(text) + L'\'';
  // XPath has no escapes: each apostrophe becomes a literal of its own, in the other kind of quotes.
  std::wstring expression = L"concat('";
  for (const wchar_t c : text) {
    if (c == L'\'') {
      expression += LR"(', "'", ')";
    } else {
      expression += c;
    }
  }
  return expression + L"')";
}

std::string XmlToAnsi(std::wstring_view markup) {
  std::string bytes;
  bytes.reserve(markup.size());
  while (!markup.empty()) {
    const std::wstring_view character = TakeCharacter(markup);
    if (character[0] <= kLastAscii) {
      bytes += static_cast<char>(character[0]);
    } else if (const std::string ansi = ToAnsi(character); ToWide(ansi) == character) {
      bytes += ansi;
    } else {
      bytes += Format("&#%u;", CodePoint(character));
    }
  }
  return bytes;
}

}  // namespace Platform
