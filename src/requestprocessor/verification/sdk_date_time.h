#pragma once

#include "platform/windows.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "requestprocessor/sdk_string.h"

// A Gregorian date and time of day with a zone offset. A setter that fails may leave any value behind.
class SdkDateTime {
 public:
  SdkDateTime() = default;
  explicit SdkDateTime(const SYSTEMTIME& time) { FromSystemTime(time); }
  // All zero for a DATE that is out of range.
  explicit SdkDateTime(DATE date) { static_cast<void>(FromOleDate(date)); }

  void Clear() { *this = SdkDateTime(); }

  uint16_t Year() const { return year_; }
  uint16_t Month() const { return month_; }
  uint16_t Day() const { return day_; }
  uint16_t Hour() const { return hour_; }
  uint16_t Minute() const { return minute_; }
  uint16_t Second() const { return second_; }
  uint16_t Millisecond() const { return millisecond_; }
  // Minutes east of UTC.
  int16_t ZoneOffset() const { return zoneOffset_; }
  // "---" for the local zone, otherwise empty.
  const char* ZoneName() const { return zoneName_; }
  // In English.
  [[nodiscard]] bool GetMonthName(sdk_string& name) const;
  static constexpr int32_t Maximum() { return INT32_MAX; }

  static bool IsLeapYear(int year) { return std::chrono::year(year).is_leap(); }
  // 0 for a month outside 1 to 12.
  static unsigned DaysInMonth(int year, unsigned month);
  bool IsValidDate() const;
  bool IsValidTime() const;

  // Gives the value this machine's standard offset, without daylight saving. The clock reading stays as it is.
  void SetLocalZone();

  void FromSystemTime(const SYSTEMTIME& time);
  // Rounds to the second. Takes 0100-01-01 up to the start of 9999-12-31.
  [[nodiscard]] bool FromOleDate(DATE date);
  // For the years 1901 to 9999. Milliseconds and the offset are ignored.
  [[nodiscard]] bool ToOleDate(DATE& date) const;

  // The local time of that moment, or of now for 0 or less.
  [[nodiscard]] bool FromTimeT(std::time_t time, bool endOfDay = false);
  // -1 after January 2038, and INT32_MIN before 1902.
  std::time_t ToTimeT() const;

  // "2024-02-29T10:30:15+00:00", or the date alone when the time and the offset are all zero.
  sdk_string FormatXml() const;
  [[nodiscard]] static bool FormatOleDateXml(DATE date, sdk_string& text, bool emptyForZero);
  // Takes the DATE as UTC, and shows that moment in the local zone.
  [[nodiscard]] static bool FormatOleDateLocalXml(DATE date, sdk_string& text);

  // Exactly YYYY-MM-DD, in the local zone.
  [[nodiscard]] bool ParseXmlDate(std::string_view text);
  // YYYY-MM-DD[Thh[:mm[:ss[+hh[:mm]]]]], in the local zone unless it has an offset. With `endOfDay`, a date alone
  // means 23:59:59.
  [[nodiscard]] bool ParseXmlDateTime(std::string_view text, bool endOfDay = false);

  // A parser and a conversion in one. With `zeroForEmpty`, the empty text gives 0.
  [[nodiscard]] static bool XmlDateToOleDate(std::string_view text, DATE& date, bool zeroForEmpty);
  [[nodiscard]] static bool XmlDateToTimeT(std::string_view text, std::time_t& time, bool zeroForEmpty);
  [[nodiscard]] static bool XmlDateTimeToOleDate(std::string_view text, DATE& date, bool zeroForEmpty,
                                                 bool endOfDay = false);
  [[nodiscard]] static bool XmlDateTimeToTimeT(std::string_view text, std::time_t& time, bool zeroForEmpty,
                                               bool endOfDay = false);
  // A text that starts with YYYYMMDDhhmmss, as local time.
  [[nodiscard]] static bool CompactStampToTimeT(std::string_view text, std::time_t& time);

  // "PT1H2M3S"; a negative duration starts with a minus sign.
  static sdk_string FormatDuration(int64_t seconds);
  // "PT1H2M", to the nearest minute.
  static sdk_string FormatDurationInMinutes(int64_t seconds);
  static sdk_string FormatDurationOfHours(double hours);
  // PT[nH]nM with fewer than 60 minutes, of one day at most.
  [[nodiscard]] static bool ParseDurationWithinDay(std::string_view text, int32_t& seconds);
  // [sign]PT[nH][nM][nS] with at least one of the three.
  [[nodiscard]] static bool ParseDuration(std::string_view text, int32_t& seconds);

 private:
  // The date and time of day as if they were UTC.
  std::chrono::sys_seconds ClockReading() const;
  void SetClockReading(std::chrono::sys_seconds reading);
  void SetEndOfDay();

  uint16_t year_ = 0;
  uint16_t month_ = 0;
  uint16_t day_ = 0;
  uint16_t hour_ = 0;
  uint16_t minute_ = 0;
  uint16_t second_ = 0;
  uint16_t millisecond_ = 0;
  int16_t zoneOffset_ = 0;
  const char* zoneName_ = "";
};
