// SdkDateTime from the XML Schema forms of dates and times.

#include <algorithm>
#include <charconv>

#include "platform/ascii.h"
#include "requestprocessor/verification/sdk_date_time.h"

namespace {

// The longest form. Every other one is a start of it, so each field has a fixed place.
constexpr std::string_view kPattern = "0000-00-00T00:00:00+00:00";
constexpr size_t kCompactStampLength = 14;

// A place in kPattern, which is also the place in any text that IsDateTimeForm has accepted.
struct Field {
  size_t start;
  size_t length = 2;

  constexpr size_t End() const { return start + length; }
};

constexpr Field kYear{0, 4}, kMonth{5}, kDay{8};
constexpr Field kHour{11}, kMinute{14}, kSecond{17};
constexpr Field kOffsetSign{19, 1}, kOffsetHours{20}, kOffsetMinutes{23};

// A '0' in the pattern stands for any digit and '+' for either sign. The character is raised to
// upper case before the last comparison, so 't' passes for 'T'.
bool Fits(char character, char pattern) {
  if (pattern == '0') return Platform::IsAsciiDigit(character);
  if (pattern == '+') return character == '+' || character == '-';
  return Platform::AsciiUpper(character) == pattern;
}

// A text has to end where one of these fields ends, at 10, 13, 16, 19, 22 or 25 characters.
// "2024-02-29T1" has 12 and is refused before its characters are looked at.
bool IsDateTimeForm(std::string_view text) {
  constexpr Field kLastFields[] = {kDay, kHour, kMinute, kSecond, kOffsetHours, kOffsetMinutes};
  return std::ranges::count(kLastFields, text.size(), &Field::End) != 0 &&
         std::ranges::equal(text, kPattern.substr(0, text.size()), Fits);
}

// 0 for a field that the text ends before.
uint16_t Read(std::string_view text, Field field) {
  // The form is checked before this is called, so there are only digits here, and four of them fit
  // into 16 bits.
  uint16_t number = 0;
  if (field.End() <= text.size()) std::from_chars(text.data() + field.start, text.data() + field.End(), number);
  return number;
}

// Looks at the length only. The empty text has to pass, because the function called next decides
// by zeroForEmpty what it means; other short texts fail in IsDateTimeForm.
bool IsDateOrEmpty(std::string_view text) { return text.size() <= kDay.End(); }

}  // namespace

bool SdkDateTime::ParseXmlDate(std::string_view text) { return IsDateOrEmpty(text) && ParseXmlDateTime(text); }

bool SdkDateTime::ParseXmlDateTime(std::string_view text, bool endOfDay) {
  Clear();
  if (!IsDateTimeForm(text)) return false;
  year_ = Read(text, kYear);
  month_ = Read(text, kMonth);
  day_ = Read(text, kDay);
  hour_ = Read(text, kHour);
  minute_ = Read(text, kMinute);
  second_ = Read(text, kSecond);
  // A text that gives an hour keeps it: "2024-02-29T00" stays at midnight even with endOfDay.
  if (endOfDay && text.size() == kDay.End()) SetEndOfDay();

  const bool hasOffset = text.size() > kOffsetSign.start;
  if (hasOffset) {
    const int offset = Read(text, kOffsetHours) * 60 + Read(text, kOffsetMinutes);
    // The sign applies to hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330. Even
    // "99:99" is 6039 and survives the cast, so the check below sees the real number.
    zoneOffset_ = static_cast<int16_t>(text[kOffsetSign.start] == '-' ? -offset : offset);
  }
  if (!IsValidDate() || !IsValidTime()) return false;
  // Only now, because some real zones lie further out than a text may.
  if (!hasOffset) SetLocalZone();
  return true;
}

bool SdkDateTime::XmlDateToOleDate(std::string_view text, DATE& date, bool zeroForEmpty) {
  return IsDateOrEmpty(text) && XmlDateTimeToOleDate(text, date, zeroForEmpty);
}

bool SdkDateTime::XmlDateToTimeT(std::string_view text, std::time_t& time, bool zeroForEmpty) {
  return IsDateOrEmpty(text) && XmlDateTimeToTimeT(text, time, zeroForEmpty);
}

bool SdkDateTime::XmlDateTimeToOleDate(std::string_view text, DATE& date, bool zeroForEmpty, bool endOfDay) {
  if (zeroForEmpty && text.empty()) {
    date = 0;
    return true;
  }
  SdkDateTime value;
  return value.ParseXmlDateTime(text, endOfDay) && value.ToOleDate(date);
}

bool SdkDateTime::XmlDateTimeToTimeT(std::string_view text, std::time_t& time, bool zeroForEmpty, bool endOfDay) {
  if (zeroForEmpty && text.empty()) {
    time = 0;
    return true;
  }
  SdkDateTime value;
  if (!value.ParseXmlDateTime(text, endOfDay)) return false;
  // The result tells only that the text was valid. For a moment outside the range of ToTimeT, the
  // time holds the value by which that function marks it.
  time = value.ToTimeT();
  return true;
}

bool SdkDateTime::CompactStampToTimeT(std::string_view text, std::time_t& time) {
  if (text.size() < kCompactStampLength) return false;
  // Puts the digits into the places of the pattern: "20240229103015" becomes
  // "2024-02-29T10:30:15". The pattern has 14 zeros up to the seconds, as many as the length
  // checked above, so `next` stays within the text. Characters that are no digits are refused by
  // the parser, and those after the 14th are ignored.
  std::string spelledOut(kPattern.substr(0, kSecond.End()));
  auto next = text.begin();
  for (char& place : spelledOut) {
    if (place == '0') place = *next++;
  }
  SdkDateTime value;
  if (!value.ParseXmlDateTime(spelledOut)) return false;

  std::tm local{};
  // A tm counts years from 1900 and months from 0, so February 2024 is 124 and 1.
  local.tm_year = value.year_ - 1900;
  local.tm_mon = value.month_ - 1;
  local.tm_mday = value.day_;
  local.tm_hour = value.hour_;
  local.tm_min = value.minute_;
  local.tm_sec = value.second_;
  // Lets mktime find out whether daylight saving applies on that date. The value's own offset is
  // not used, since it is the standard one all year.
  local.tm_isdst = -1;
  time = std::mktime(&local);
  return time != -1;
}
