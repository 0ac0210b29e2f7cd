// Functions on null-terminated text. Each exists as StrName for 8-bit and as StrNameW for 16-bit characters; CString
// describes and implements both. Sizes count characters, terminator included.
//
// None throws or publishes. A null argument gives null, 0 or -1 and changes nothing. A buffer that a function
// allocates goes back to MemoryManager()->FreePtr.
#pragma once

#include "platform/windows.h"

#include <cstdarg>
#include <cstddef>

namespace Util {

// Values of `caseMode`. Any other value ignores case in comparing and searching, and keeps to it in editing.
constexpr int kIgnoreCase = 0;
constexpr int kExactCase = 1;

// As a count for StrNCat and StrVFormat: as much as fits.
constexpr size_t kTruncate = static_cast<size_t>(-1);

template <class Char>
struct CString {
  static size_t Length(const Char* text);

  // These give the destination, or null on failure. A text that does not fit fails and empties the destination.
  static Char* Cat(Char* destination, size_t size, const Char* source);
  static Char* NCat(Char* destination, size_t size, const Char* source, size_t count);
  static Char* Copy(Char* destination, size_t size, const Char* source);
  // Cuts the text to the smaller of the two sizes, which is no failure.
  static Char* CopyN(Char* destination, size_t size, const Char* source, size_t count);

  // These always give the destination, which may be the source. The second ends a cut text with "...".
  static Char* CopyTruncate(Char* destination, const Char* source, size_t size);
  static Char* CopyEllipsis(Char* destination, const Char* source, size_t size);

  static Char* Dup(const Char* text);
  static BSTR ToBSTR(const Char* text);
  static void Fill(Char* buffer, Char character, size_t size);
  // Zeroes the buffer behind a text that is not empty.
  static void ClearTail(Char* buffer, size_t size);
  // Joins the texts up to the first null one, each followed by the separator. Empty texts count only with separator 0.
  // The buffer `*out`, allocated when null, needs the texts' sizes plus one; `*size` gets how much of it was cleared.
  static Char* Join(Char** out, size_t* size, Char separator, const Char* first, ...);

  // -1, 0 or 1 in the order of the system locale; -1 for a null text or a count of 0, and -2 on failure.
  static int Compare(const Char* left, const Char* right, int caseMode);
  static int CompareN(const Char* left, const Char* right, size_t count, int caseMode);

  // A pointer into the text, or null.
  static const Char* FindChar(const Char* text, Char character, size_t start, int caseMode);
  static const Char* FindLastChar(const Char* text, Char character, int caseMode);
  static const Char* Find(const Char* text, const Char* piece, size_t start, int caseMode);
  static const Char* FindLast(const Char* text, const Char* piece, int caseMode);

  static void TrimLeft(Char* text);
  static void TrimRight(Char* text);
  static void Trim(Char* text);
  // Only a printable character is trimmed.
  static void TrimRightChar(Char* text, Char character);
  // These give the number of removals or replacements. Ignoring case, a replaced character keeps its case.
  static size_t RemoveChar(Char* text, Char character, int caseMode);
  static size_t KeepDigits(Char* text);
  static size_t ReplaceChar(Char* text, Char from, Char to, int caseMode);
  // A word is a run of the letters A to Z in either case.
  static void CapitalizeWords(Char* text);

  // Writes at most `count` characters and gives their number, or -1 for a text that was cut. When the count does not
  // ask for cutting, a text that does not fit empties the buffer.
  static int VFormat(Char* buffer, size_t size, size_t count, const Char* format, va_list arguments);
  static Char* VFormatAlloc(const Char* format, va_list arguments);
  static Char* FormatAlloc(const Char* format, ...);
};

extern template struct CString<char>;
extern template struct CString<wchar_t>;

// `*out` gets a new buffer with the text in the ANSI code page, or null.
void StrFromWide(const wchar_t* text, char** out);
// `*out` gets a new buffer with all characters of the BSTR, embedded nulls included. A null BSTR leaves it untouched.
void StrCopyBSTR(BSTR text, wchar_t** out);

inline constexpr auto StrLength = CString<char>::Length;
inline constexpr auto StrLengthW = CString<wchar_t>::Length;
inline constexpr auto StrCat = CString<char>::Cat;
inline constexpr auto StrCatW = CString<wchar_t>::Cat;
inline constexpr auto StrNCat = CString<char>::NCat;
inline constexpr auto StrNCatW = CString<wchar_t>::NCat;
inline constexpr auto StrCopy = CString<char>::Copy;
inline constexpr auto StrCopyW = CString<wchar_t>::Copy;
inline constexpr auto StrCopyN = CString<char>::CopyN;
inline constexpr auto StrCopyNW = CString<wchar_t>::CopyN;
inline constexpr auto StrCopyTruncate = CString<char>::CopyTruncate;
inline constexpr auto StrCopyTruncateW = CString<wchar_t>::CopyTruncate;
inline constexpr auto StrCopyEllipsis = CString<char>::CopyEllipsis;
inline constexpr auto StrCopyEllipsisW = CString<wchar_t>::CopyEllipsis;
inline constexpr auto StrDup = CString<char>::Dup;
inline constexpr auto StrDupW = CString<wchar_t>::Dup;
inline constexpr auto StrToBSTR = CString<char>::ToBSTR;
inline constexpr auto StrToBSTRW = CString<wchar_t>::ToBSTR;
inline constexpr auto StrFill = CString<char>::Fill;
inline constexpr auto StrFillW = CString<wchar_t>::Fill;
inline constexpr auto StrClearTail = CString<char>::ClearTail;
inline constexpr auto StrClearTailW = CString<wchar_t>::ClearTail;
inline constexpr auto StrJoin = CString<char>::Join;
inline constexpr auto StrJoinW = CString<wchar_t>::Join;
inline constexpr auto StrCompare = CString<char>::Compare;
inline constexpr auto StrCompareW = CString<wchar_t>::Compare;
inline constexpr auto StrCompareN = CString<char>::CompareN;
inline constexpr auto StrCompareNW = CString<wchar_t>::CompareN;
inline constexpr auto StrFindChar = CString<char>::FindChar;
inline constexpr auto StrFindCharW = CString<wchar_t>::FindChar;
inline constexpr auto StrFindLastChar = CString<char>::FindLastChar;
inline constexpr auto StrFindLastCharW = CString<wchar_t>::FindLastChar;
inline constexpr auto StrFind = CString<char>::Find;
inline constexpr auto StrFindW = CString<wchar_t>::Find;
inline constexpr auto StrFindLast = CString<char>::FindLast;
inline constexpr auto StrFindLastW = CString<wchar_t>::FindLast;
inline constexpr auto StrTrimLeft = CString<char>::TrimLeft;
inline constexpr auto StrTrimLeftW = CString<wchar_t>::TrimLeft;
inline constexpr auto StrTrimRight = CString<char>::TrimRight;
inline constexpr auto StrTrimRightW = CString<wchar_t>::TrimRight;
inline constexpr auto StrTrim = CString<char>::Trim;
inline constexpr auto StrTrimW = CString<wchar_t>::Trim;
inline constexpr auto StrTrimRightChar = CString<char>::TrimRightChar;
inline constexpr auto StrTrimRightCharW = CString<wchar_t>::TrimRightChar;
inline constexpr auto StrRemoveChar = CString<char>::RemoveChar;
inline constexpr auto StrRemoveCharW = CString<wchar_t>::RemoveChar;
inline constexpr auto StrKeepDigits = CString<char>::KeepDigits;
inline constexpr auto StrKeepDigitsW = CString<wchar_t>::KeepDigits;
inline constexpr auto StrReplaceChar = CString<char>::ReplaceChar;
inline constexpr auto StrReplaceCharW = CString<wchar_t>::ReplaceChar;
inline constexpr auto StrCapitalizeWords = CString<char>::CapitalizeWords;
inline constexpr auto StrCapitalizeWordsW = CString<wchar_t>::CapitalizeWords;
inline constexpr auto StrVFormat = CString<char>::VFormat;
inline constexpr auto StrVFormatW = CString<wchar_t>::VFormat;
inline constexpr auto StrVFormatAlloc = CString<char>::VFormatAlloc;
inline constexpr auto StrVFormatAllocW = CString<wchar_t>::VFormatAlloc;
inline constexpr auto StrFormatAlloc = CString<char>::FormatAlloc;
inline constexpr auto StrFormatAllocW = CString<wchar_t>::FormatAlloc;

}  // namespace Util
