// The library's string: one pointer to null-terminated text in a counted block. Copies share the block until one of
// them is written, and may be used on different threads.
//
// A null text is the empty text. A position or count out of range changes nothing, or selects nothing. A text argument
// may point into the string itself. Whatever needs memory can throw std::bad_alloc, or std::length_error for a block of
// 2 GiB or more, and then leaves the text as it was. The thread's last-error code is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/tstring_block.h"

namespace Util {

template <class Char>
class BasicTString {
 public:
  using StringView = std::basic_string_view<Char>;
  using OtherChar = std::conditional_t<std::is_same_v<Char, char>, wchar_t, char>;
  static constexpr uint64_t kToEnd = UINT64_MAX;

  BasicTString() noexcept : text_(GetNilString()) {}
  // At most `count` characters, in a block with room for that many; 0 means the whole text.
  BasicTString(const Char* text, size_t count = 0);
  // Up to the first null.
  explicit BasicTString(StringView text);
  // Converts through the ANSI code page.
  explicit BasicTString(const OtherChar* text);
  BasicTString(const BasicTString& other);
  BasicTString(BasicTString&& other) noexcept : text_(std::exchange(other.text_, GetNilString())) {}
  ~BasicTString() { Block()->DropReference(); }

  BasicTString& operator=(const BasicTString& other);
  BasicTString& operator=(BasicTString&& other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  BasicTString& operator=(const Char* text);
  // At most `count` characters.
  void Assign(const Char* text, int count);
  // As printf. The string stays as it is when the text cannot be formatted.
  void Format(const Char* format, ...);
  // Keeps a private block for the next text.
  void Empty();
  // Lets go of the block, and gives the shared empty text that the string now holds.
  Char* Release() noexcept;

  // Never null.
  const Char* CStr() const { return text_; }
  size_t Length() const { return Block()->storedLength - 1; }
  bool IsEmpty() const { return Length() == 0; }
  StringView View() const { return {text_, Length()}; }
  operator StringView() const { return View(); }
  // The terminator for any position past the end.
  Char operator[](size_t position) const { return position < Length() ? text_[position] : Char{}; }

  // Exact comparison.
  bool operator==(const BasicTString& other) const { return View() == other.View(); }
  bool operator==(StringView text) const { return View() == text; }
  bool operator==(const Char* text) const { return text ? View() == text : IsEmpty(); }

  BasicTString Mid(int64_t start, uint64_t count = kToEnd) const;
  BasicTString Left(uint64_t count) const { return Mid(0, count); }
  // Empty when the string has fewer characters.
  BasicTString Right(uint64_t count) const { return count > Length() ? BasicTString() : Mid(Length() - count); }

  BasicTString operator+(const BasicTString& other) const { return std::move(BasicTString(*this) += other); }
  BasicTString operator+(const Char* text) const { return std::move(BasicTString(*this) += text); }
  // A null character appends nothing.
  BasicTString& operator+=(Char character);
  BasicTString& operator+=(const BasicTString& other);
  BasicTString& operator+=(const Char* text);

  // Both give the new length.
  int Insert(int64_t position, const Char* text);
  int Delete(int64_t position, uint64_t count);
  // An empty text removes the characters; a null text, or a count that is not a positive 32-bit number, does nothing.
  void Replace(int64_t position, uint64_t count, const Char* text);
  // Replaces every character that `allowed` lacks, but for the last `keepAtEnd`.
  void ReplaceNotIn(Char replacement, BasicTString allowed, int keepAtEnd);
  // A null character cuts the string there.
  void SetAt(int64_t position, Char character);
  void TrimRight();

  // Makes the block private, with room for `size` characters including the terminator.
  void PrepareWrite(bool discardText, size_t size);
  // Gives back the block's free room.
  void Compact();
  // The characters for direct writing, with that room. Do nothing else with the string until ReturnBuffer.
  Char* LendBuffer(size_t size);
  void ReturnBuffer();

  // The text of the static block that empty strings share. Never write to it.
  static Char* GetNilString() noexcept;
  static const BasicTString& EmptyString();

 private:
  static TStringBlock* BlockOf(Char* text) { return reinterpret_cast<TStringBlock*>(text) - 1; }
  static Char* TextOf(TStringBlock* block) { return reinterpret_cast<Char*>(block + 1); }
  static Char* FreshBlock(size_t size);
  static Char* CloneBlock(Char* text, size_t size);

  TStringBlock* Block() const { return BlockOf(text_); }
  size_t Capacity() const { return (Block()->blockSize - TStringBlock::kOverhead) / sizeof(Char); }
  bool Holds(const Char* text) const;
  void Adopt(Char* text) noexcept { BlockOf(std::exchange(text_, text))->DropReference(); }
  void SetLength(size_t length);
  void Overwrite(StringView text, size_t room);
  void Splice(size_t position, size_t removed, StringView inserted);

  Char* text_;
};

extern template class BasicTString<char>;
extern template class BasicTString<wchar_t>;

using TString = BasicTString<char>;
using TStringW = BasicTString<wchar_t>;

// Replaces the tokens by the non-empty pieces of the text between delimiters, and gives their number.
size_t Tokenize(const TString& text, const char* delimiters, std::vector<TString>& tokens);

}  // namespace Util
