#pragma once

#include "platform/windows.h"

#include <string>
#include <string_view>
#include <utility>

// The request processor's text: bytes in the ANSI code page. Wherever a C string is taken, null is the empty text.
class sdk_string {
 public:
  static constexpr size_t npos = std::string::npos;

  sdk_string() = default;
  sdk_string(const char* text) : text_(text ? text : "") {}
  sdk_string(std::string text) : text_(std::move(text)) {}
  // The text up to its first null. Throws ComError when it cannot be converted.
  explicit sdk_string(const wchar_t* text);

  operator std::string_view() const { return text_; }
  const std::string& str() const { return text_; }
  const char* c_str() const { return text_.c_str(); }
  size_t length() const { return text_.length(); }
  bool empty() const { return text_.empty(); }

  // Replaces the text and keeps the storage.
  void assign(const char* text) { text_.assign(text ? text : ""); }
  sdk_string& append(const char* text);
  sdk_string& append(char character);

  // These three throw std::out_of_range for a position past the end.
  void erase(size_t position, size_t count) { text_.erase(position, count); }
  void replace(size_t position, size_t count, const sdk_string& other) { text_.replace(position, count, other.text_); }
  sdk_string substring(size_t position, size_t count) const { return text_.substr(position, count); }

  // False when there is no memory for that many bytes.
  [[nodiscard]] bool reserve(size_t size);
  void append_upper_case_to(sdk_string& output) const;

  void trim_left();
  void trim_right();
  void trim();

  // Byte by byte: negative, zero or positive.
  int compare(const sdk_string& other) const { return text_.compare(other.text_); }
  friend bool operator==(const sdk_string&, const sdk_string&) = default;
  friend bool operator<(const sdk_string& left, const sdk_string& right) { return left.compare(right) < 0; }

  // As the system locale orders them: -1, 0 or 1. Null gives minus the length.
  int compare_no_case(const char* other) const;
  int compare_no_case(const sdk_string& other) const { return compare_no_case(other.c_str()); }
  struct less_no_case {
    bool operator()(const sdk_string& left, const sdk_string& right) const { return left.compare_no_case(right) < 0; }
  };

  size_t find(char character, size_t start = 0) const { return text_.find(character, start); }
  size_t find(const sdk_string& text) const { return text_.find(text.text_); }

  // These ignore case byte by byte, as toupper does, and not by the locale's rules.
  bool contains_no_case(const sdk_string& text) const;
  bool starts_with_no_case(const sdk_string& text) const;
  bool ends_with_no_case(const sdk_string& text) const;

  // All false for the empty text.
  bool all_digits() const;
  bool all_spaces() const;
  bool has_letter() const;

 private:
  std::string text_;
};
