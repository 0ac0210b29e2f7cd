#include "requestprocessor/usage/xml_depth.h"

#include <algorithm>

// Markup has to be delimited here exactly as the reader does it, which is laxer than XML: a text that the two see
// differently could hide its depth from this check.
namespace {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What is left of the text. Skipping to something that never comes skips it all.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  char Peek() const { return AtEnd() ? '\0' : rest_.front(); }

  char Next() {
    const char next = Peek();
    Skip(1);
    return next;
  }

  bool Take(std::string_view text) {
    if (!rest_.starts_with(text)) return false;
    Skip(text.size());
    return true;
  }

  void SkipPast(char end) {
    Skip(rest_.find(end));
    Skip(1);
  }

  void SkipPast(std::string_view end) {
    Skip(rest_.find(end));
    Skip(end.size());
  }

  template <class Predicate>
  void SkipUntil(Predicate stops) {
    Skip(std::ranges::find_if(rest_, stops) - rest_.begin());
  }

 private:
  void Skip(size_t count) { rest_.remove_prefix(std::min(count, rest_.size())); }

  std::string_view rest_;
};

// Only brackets nest here; quotes mean nothing.
void SkipDoctype(Cursor& cursor) {
  for (size_t brackets = 0; !cursor.AtEnd();) {
    const char next = cursor.Next();
    if (next == '>' && brackets == 0) return;
    if (next == '[') ++brackets;
    if (next == ']' && brackets > 0) --brackets;
  }
}

// What follows "<!".
void SkipDeclaration(Cursor& cursor) {
  if (cursor.Take("--")) return cursor.SkipPast("-->");
  if (cursor.Take("[CDATA[")) return cursor.SkipPast("]]>");
  if (cursor.Take("DOCTYPE") && IsSpace(cursor.Peek())) return SkipDoctype(cursor);
  cursor.SkipPast('>');
}

// True when content follows. Names may hold quotes, so only the quote after an attribute's "=" opens a value.
bool SkipStartTag(Cursor& cursor) {
  cursor.SkipUntil([](char c) { return IsSpace(c) || c == '/' || c == '>'; });
  while (true) {
    cursor.SkipUntil([](char c) { return c == '=' || c == '/' || c == '>'; });
    if (const char next = cursor.Next(); next != '=') return next == '>';
    cursor.SkipUntil([](char c) { return !IsSpace(c); });
    cursor.SkipPast(cursor.Next());
  }
}

}  // namespace

bool IsNestedDeeperThan(std::string_view xml, size_t limit) {
  Cursor cursor(xml);
  size_t depth = 0;
  for (cursor.SkipPast('<'); !cursor.AtEnd(); cursor.SkipPast('<')) {
    if (cursor.Take("/")) {
      if (depth > 0) --depth;
      cursor.SkipPast('>');
    } else if (cursor.Take("?")) {
      cursor.SkipPast("?>");
    } else if (cursor.Take("!")) {
      SkipDeclaration(cursor);
    } else if (depth == limit) {
      return true;
    } else if (SkipStartTag(cursor)) {
      ++depth;
    }
  }
  return false;
}
