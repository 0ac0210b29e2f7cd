#include "util/cstring.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

#include "util/char_traits.h"
#include "util/memory_manager.h"

namespace Util {
namespace {

template <class Char>
using View = std::basic_string_view<Char>;

template <class Char>
Char* Allocate(size_t size) {
  return static_cast<Char*>(MemoryManager()->AllocPtr(size * sizeof(Char)));
}

// The run time's bounds-checked functions are not used: on failure they call a handler that is the client's to choose.
template <class Char>
Char* Store(Char* destination, View<Char> text) {
  std::char_traits<Char>::move(destination, text.data(), text.size());
  destination[text.size()] = Char{};
  return destination;
}

template <class Char>
Char* Duplicate(View<Char> text) {
  Char* copy = Allocate<Char>(text.size() + 1);
  return copy ? Store(copy, text) : nullptr;
}

template <class Char>
int Collate(View<Char> left, View<Char> right, int caseMode) {
  constexpr int kFailed = -CSTR_EQUAL;
  if (left.size() > INT_MAX || right.size() > INT_MAX) return kFailed;
  const DWORD flags = caseMode == kExactCase ? SORT_STRINGSORT : SORT_STRINGSORT | NORM_IGNORECASE;
  return CharTraits<Char>::Collate(flags, left.data(), static_cast<int>(left.size()), right.data(),
                                   static_cast<int>(right.size())) -
         CSTR_EQUAL;
}

// Matches one character, or both of its cases.
template <class Char>
struct Spellings {
  Spellings(Char character, bool ignoreCase)
      : lower(ignoreCase ? CharTraits<Char>::ToLower(character) : character),
        upper(ignoreCase ? CharTraits<Char>::ToUpper(character) : character) {}
  bool operator()(Char character) const { return character == lower || character == upper; }

  Char lower;
  Char upper;
};

// Only the narrow searches look at an empty text, in which they can find the terminator.
template <class Char>
bool IsSearchable(const Char* text) {
  return text && (*text != Char{} || std::is_same_v<Char, char>);
}

template <class Char, class Predicate>
void TrimRightIf(Char* text, Predicate unwanted) {
  for (size_t length = CString<Char>::Length(text); length > 0 && unwanted(text[length - 1]);) text[--length] = Char{};
}

template <class Char, class Predicate>
size_t RemoveIf(Char* text, Predicate unwanted) {
  if (!text || !*text) return 0;
  Char* const end = text + CString<Char>::Length(text);
  Char* const newEnd = std::remove_if(text, end, unwanted);
  *newEnd = Char{};
  return end - newEnd;
}

template <class Char, class Visit>
void ForEachText(const Char* first, va_list others, Visit visit) {
  va_list rest;
  va_copy(rest, others);
  for (const Char* text = first; text; text = va_arg(rest, const Char*)) visit(View<Char>(text));
  va_end(rest);
}

template <class Char>
int MeasureFormatted(const Char* format, va_list arguments) {
  if (!format) return -1;
  va_list copy;
  va_copy(copy, arguments);
  const int length = CharTraits<Char>::MeasureFormatted(format, copy);
  va_end(copy);
  return length;
}

BSTR MakeBSTR(const wchar_t* text) { return SysAllocString(text); }

BSTR MakeBSTR(const char* text) {
  const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  const BSTR result = size > 0 ? SysAllocStringLen(nullptr, size - 1) : nullptr;
  if (result) MultiByteToWideChar(CP_ACP, 0, text, -1, result, size);
  return result;
}

}  // namespace

template <class Char>
size_t CString<Char>::Length(const Char* text) {
  return Platform::ViewOf(text).size();
}

// Copying

template <class Char>
Char* CString<Char>::Cat(Char* destination, size_t size, const Char* source) {
  return NCat(destination, size, source, Length(source));
}

template <class Char>
Char* CString<Char>::NCat(Char* destination, size_t size, const Char* source, size_t count) {
  if (!destination || !source || size == 0) return nullptr;
  const size_t used = BoundedView(destination, size).size();
  const View<Char> added = BoundedView(source, count);
  if (used + added.size() < size) {
    Store(destination + used, added);
    return destination;
  }
  if (count == kTruncate && used < size)
    Store(destination + used, added.substr(0, size - used - 1));
  else
    destination[0] = Char{};
  return nullptr;
}

template <class Char>
Char* CString<Char>::Copy(Char* destination, size_t size, const Char* source) {
  if (!destination || !source || size == 0) return nullptr;
  if (const View<Char> text = BoundedView(source, size); text.size() < size) return Store(destination, text);
  destination[0] = Char{};
  return nullptr;
}

template <class Char>
Char* CString<Char>::CopyN(Char* destination, size_t size, const Char* source, size_t count) {
  size = std::min(size, count);
  return source && size != 0 ? CopyTruncate(destination, source, size) : nullptr;
}

template <class Char>
Char* CString<Char>::CopyTruncate(Char* destination, const Char* source, size_t size) {
  if (destination && source && size != 0) Store(destination, BoundedView(source, size - 1));
  return destination;
}

template <class Char>
Char* CString<Char>::CopyEllipsis(Char* destination, const Char* source, size_t size) {
  constexpr size_t kDots = 3;
  if (!destination || !source || size == 0) return destination;
  if (const View<Char> text = BoundedView(source, size); text.size() < size) return Store(destination, text);
  if (size > kDots) {
    CopyTruncate(destination, source, size - kDots);
    Fill(destination + size - kDots - 1, '.', kDots + 1);
  } else if (destination != source) {
    destination[0] = Char{};
  }
  return destination;
}

template <class Char>
Char* CString<Char>::Dup(const Char* text) {
  return text ? Duplicate<Char>(text) : nullptr;
}

template <class Char>
BSTR CString<Char>::ToBSTR(const Char* text) {
  return text ? MakeBSTR(text) : nullptr;
}

template <class Char>
void CString<Char>::Fill(Char* buffer, Char character, size_t size) {
  if (buffer && size != 0) *std::fill_n(buffer, size - 1, character) = Char{};
}

template <class Char>
void CString<Char>::ClearTail(Char* buffer, size_t size) {
  if (buffer && size != 0 && *buffer) std::fill(buffer + BoundedView(buffer, size).size(), buffer + size, Char{});
}

template <class Char>
Char* CString<Char>::Join(Char** out, size_t* size, Char separator, const Char* first, ...) {
  if (size) *size = 0;
  if (!out) return nullptr;
  va_list others;
  va_start(others, first);
  size_t needed = 0;
  ForEachText(first, others, [&](View<Char> text) { needed += text.size() + 1; });
  if (!*out) *out = Allocate<Char>(++needed);
  if (Char* next = *out) {
    std::fill_n(next, needed, Char{});
    ForEachText(first, others, [&](View<Char> text) {
      next = std::ranges::copy(text, next).out;
      if (!text.empty() || separator == Char{}) *next++ = separator;
    });
    *next = Char{};
    if (size) *size = needed;
  }
  va_end(others);
  return *out;
}

// Comparing and searching

template <class Char>
int CString<Char>::Compare(const Char* left, const Char* right, int caseMode) {
  return left && right ? Collate<Char>(left, right, caseMode) : -1;
}

template <class Char>
int CString<Char>::CompareN(const Char* left, const Char* right, size_t count, int caseMode) {
  return left && right && count != 0 ? Collate(BoundedView(left, count), BoundedView(right, count), caseMode) : -1;
}

template <class Char>
const Char* CString<Char>::FindChar(const Char* text, Char character, size_t start, int caseMode) {
  if (!IsSearchable(text) || BoundedView(text, start).size() < start) return nullptr;
  const Spellings wanted(character, caseMode != kExactCase);
  for (text += start; !wanted(*text); ++text) {
    if (*text == Char{}) return nullptr;
  }
  return text;
}

template <class Char>
const Char* CString<Char>::FindLastChar(const Char* text, Char character, int caseMode) {
  if (!IsSearchable(text)) return nullptr;
  const Spellings wanted(character, caseMode != kExactCase);
  for (size_t position = Length(text) + 1; position-- > 0;) {
    if (wanted(text[position])) return text + position;
  }
  return nullptr;
}

template <class Char>
const Char* CString<Char>::Find(const Char* text, const Char* piece, size_t start, int caseMode) {
  const View<Char> whole = Platform::ViewOf(text);
  const View<Char> wanted = Platform::ViewOf(piece);
  if (wanted.empty() || wanted.size() > whole.size()) return nullptr;
  if (caseMode == kExactCase) {
    const size_t position = whole.find(wanted, start);
    return position == View<Char>::npos ? nullptr : text + position;
  }
  const Spellings first(wanted.front(), true);
  for (size_t position = start; position <= whole.size() - wanted.size(); ++position) {
    if (first(whole[position]) && Collate(whole.substr(position, wanted.size()), wanted, caseMode) == 0)
      return text + position;
  }
  return nullptr;
}

template <class Char>
const Char* CString<Char>::FindLast(const Char* text, const Char* piece, int caseMode) {
  const View<Char> whole = Platform::ViewOf(text);
  const View<Char> wanted = Platform::ViewOf(piece);
  if (wanted.empty() || wanted.size() > whole.size()) return nullptr;
  for (size_t position = whole.size() - wanted.size() + 1; position-- > 0;) {
    if (Collate(whole.substr(position, wanted.size()), wanted, caseMode) == 0) return text + position;
  }
  return nullptr;
}

// Editing in place

template <class Char>
void CString<Char>::TrimLeft(Char* text) {
  if (!text) return;
  const Char* rest = text;
  while (CharTraits<Char>::IsSpace(*rest)) ++rest;
  if (rest != text) Store<Char>(text, rest);
}

template <class Char>
void CString<Char>::TrimRight(Char* text) {
  TrimRightIf(text, CharTraits<Char>::IsSpace);
}

template <class Char>
void CString<Char>::Trim(Char* text) {
  TrimLeft(text);
  TrimRight(text);
}

template <class Char>
void CString<Char>::TrimRightChar(Char* text, Char character) {
  if (CharTraits<Char>::IsPrintable(character)) TrimRightIf(text, Spellings(character, false));
}

template <class Char>
size_t CString<Char>::RemoveChar(Char* text, Char character, int caseMode) {
  return RemoveIf(text, Spellings(character, caseMode == kIgnoreCase));
}

template <class Char>
size_t CString<Char>::KeepDigits(Char* text) {
  return RemoveIf(text, [](Char character) { return character < '0' || character > '9'; });
}

template <class Char>
size_t CString<Char>::ReplaceChar(Char* text, Char from, Char to, int caseMode) {
  const size_t length = Length(text);
  const auto replace = [&](Char oldCharacter, Char newCharacter) -> size_t {
    const size_t count = std::count(text, text + length, oldCharacter);
    std::replace(text, text + length, oldCharacter, newCharacter);
    return count;
  };
  if (caseMode != kIgnoreCase) return replace(from, to);
  const size_t lowerCount = replace(CharTraits<Char>::ToLower(from), CharTraits<Char>::ToLower(to));
  return lowerCount + replace(CharTraits<Char>::ToUpper(from), CharTraits<Char>::ToUpper(to));
}

template <class Char>
void CString<Char>::CapitalizeWords(Char* text) {
  for (bool inWord = false; text && *text; ++text) {
    const Char upper = CharTraits<Char>::ToUpper(*text);
    const bool isLetter = upper >= 'A' && upper <= 'Z';
    *text = isLetter && inWord ? static_cast<Char>(upper - 'A' + 'a') : upper;
    inWord = isLetter;
  }
}

// Formatting

template <class Char>
int CString<Char>::VFormat(Char* buffer, size_t size, size_t count, const Char* format, va_list arguments) {
  if (!buffer || size == 0 || !format) return -1;
  const int length = MeasureFormatted(format, arguments);
  const size_t room = std::min(count, size - 1);
  const bool fits = length >= 0 && static_cast<size_t>(length) <= room;
  const bool mayCut = length >= 0 && (count < size || count == kTruncate);
  const size_t written = fits ? length : mayCut ? room : 0;
  if (written != 0) CharTraits<Char>::Print(buffer, written + 1, format, arguments);
  buffer[written] = Char{};
  return fits ? length : -1;
}

template <class Char>
Char* CString<Char>::VFormatAlloc(const Char* format, va_list arguments) {
  const int length = MeasureFormatted(format, arguments);
  if (length < 0) return nullptr;
  const size_t size = static_cast<size_t>(length) + 1;
  Char* text = Allocate<Char>(size);
  if (text) CharTraits<Char>::Print(text, size, format, arguments);
  return text;
}

template <class Char>
Char* CString<Char>::FormatAlloc(const Char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Char* text = VFormatAlloc(format, arguments);
  va_end(arguments);
  return text;
}

template struct CString<char>;
template struct CString<wchar_t>;

void StrFromWide(const wchar_t* text, char** out) {
  if (!out) return;
  const int size = text ? WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
  *out = size > 0 ? Allocate<char>(size) : nullptr;
  if (*out) WideCharToMultiByte(CP_ACP, 0, text, -1, *out, size, nullptr, nullptr);
}

void StrCopyBSTR(BSTR text, wchar_t** out) {
  if (text && out) *out = Duplicate(View<wchar_t>(text, SysStringLen(text)));
}

}  // namespace Util
