#include "requestprocessor/sdk_string.h"

#include <mbstring.h>

#include <algorithm>
#include <exception>

#include "platform/com_error.h"
#include "platform/text.h"
#include "util/char_traits.h"

namespace {

using Traits = Util::CharTraits<char>;

std::string UpperCase(std::string text) {
  for (char& byte : text) byte = Traits::ToUpper(byte);
  return text;
}

}  // namespace

sdk_string::sdk_string(const wchar_t* text) : text_(Platform::ToAnsi(Platform::ViewOf(text))) {
  if (text_.empty() && text && *text) throw Platform::ComError(HRESULT_FROM_WIN32(GetLastError()));
}

sdk_string& sdk_string::append(const char* text) {
  text_ += Platform::ViewOf(text);
  return *this;
}

sdk_string& sdk_string::append(char character) {
  text_ += character;
  return *this;
}

bool sdk_string::reserve(size_t size) {
  try {
    text_.reserve(size);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void sdk_string::append_upper_case_to(sdk_string& output) const { output.text_ += UpperCase(text_); }

void sdk_string::trim_left() { text_.erase(text_.begin(), std::ranges::find_if_not(text_, Traits::IsSpace)); }

void sdk_string::trim_right() {
  text_.erase(std::find_if_not(text_.rbegin(), text_.rend(), Traits::IsSpace).base(), text_.end());
}

void sdk_string::trim() {
  trim_right();
  trim_left();
}

int sdk_string::compare_no_case(const char* other) const {
  if (!other) return -static_cast<int>(length());
  return std::clamp(Platform::CompareNoCase(text_, other), -1, 1);
}

bool sdk_string::contains_no_case(const sdk_string& text) const {
  return UpperCase(text_).find(UpperCase(text.text_)) != npos;
}

bool sdk_string::starts_with_no_case(const sdk_string& text) const {
  return UpperCase(text_).starts_with(UpperCase(text.text_));
}

bool sdk_string::ends_with_no_case(const sdk_string& text) const {
  return UpperCase(text_).ends_with(UpperCase(text.text_));
}

bool sdk_string::all_digits() const {
  return !empty() && std::ranges::all_of(text_, [](unsigned char byte) { return _ismbcdigit(byte) != 0; });
}

bool sdk_string::all_spaces() const {
  return !empty() && std::ranges::all_of(text_, [](unsigned char byte) { return _ismbcspace(byte) != 0; });
}

bool sdk_string::has_letter() const {
  return std::ranges::any_of(text_, [](unsigned char byte) { return _ismbcalpha(byte) != 0; });
}
