/*
 * Converts a calendar date and time between SYSTEMTIME, OLE dates, time_t and XML text. The fields
 * hold the clock reading in the value's own zone, with the zone's offset in minutes beside it.
 * ClockReading and SetClockReading turn these fields into a count of seconds and back, and most
 * conversions do their arithmetic on that count. ClockReading does not check the fields, so a
 * caller that cannot vouch for them must validate first.
 */
#include "requestprocessor/verification/sdk_date_time.h"

#include <cmath>
#include <cstdlib>

#include "platform/text.h"

namespace chrono = std::chrono;

namespace {

constexpr chrono::sys_days kOleEpoch = chrono::year(1899) / 12 / 30;
// OLE dates count days from kOleEpoch; these limits are 1 January 100 and 31 December 9999.
constexpr DATE kFirstOleDate = -657434.0;
constexpr DATE kLastOleDate = 2958465.0;
constexpr int kFirstConvertibleYear = 1901;
constexpr int kLastConvertibleYear = 9999;

constexpr int kFirstTimeTYear = 1902;
constexpr int kLastTimeTYear = 2038;

constexpr std::time_t kSecondsPerDay = 86400;
constexpr int kLargestZoneOffset = 720;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

bool IsMonth(unsigned month) { return month >= 1 && month <= std::size(kMonthNames); }

}  // namespace

bool SdkDateTime::GetMonthName(sdk_string& name) const {
  if (!IsMonth(month_)) return false;
  name = kMonthNames[month_ - 1];
  return true;
}

unsigned SdkDateTime::DaysInMonth(int year, unsigned month) {
  // Zero days for an impossible month makes IsValidDate refuse whatever day goes with it.
  return IsMonth(month) ? unsigned{(chrono::year(year) / chrono::month(month) / chrono::last).day()} : 0;
}

bool SdkDateTime::IsValidDate() const { return day_ >= 1 && day_ <= DaysInMonth(year_, month_); }

bool SdkDateTime::IsValidTime() const {
  return hour_ < 24 && minute_ < 60 && second_ < 60 && millisecond_ < 1000 &&
         std::abs(zoneOffset_) <= kLargestZoneOffset;
}

void SdkDateTime::SetLocalZone() {
  // The second day of 1970, because east of Greenwich the first begins before any time_t.
  const std::time_t utcMidnight = kSecondsPerDay;
  std::tm midnight{};
  gmtime_s(&midnight, &utcMidnight);
  // mktime reads the same midnight as local time. One hour east of Greenwich it gives 82800, and
  // (86400 - 82800) / 60 is 60, so offsets to the east are positive.
  zoneOffset_ = static_cast<int16_t>((utcMidnight - std::mktime(&midnight)) / 60);
  zoneName_ = "---";
}

void SdkDateTime::FromSystemTime(const SYSTEMTIME& time) {
  Clear();
  year_ = time.wYear;
  month_ = time.wMonth;
  day_ = time.wDay;
  hour_ = time.wHour;
  minute_ = time.wMinute;
  second_ = time.wSecond;
  millisecond_ = time.wMilliseconds;
}

bool SdkDateTime::FromOleDate(DATE date) {
  Clear();
  // NaN needs its own test, because it compares false with both limits.
  if (std::isnan(date) || date < kFirstOleDate || date > kLastOleDate) return false;
  // The fraction is the time after midnight, whatever the sign of the day.
  double days = 0;
  // For -1.25 the day is -1 and the fraction 0.25: 29 December 1899, 06:00. A fraction that rounds
  // up to 86400 seconds carries into the next day.
  const double fraction = std::abs(std::modf(date, &days));
  SetClockReading(kOleEpoch + chrono::days(std::lround(days)) +
                  chrono::seconds(std::lround(fraction * kSecondsPerDay)));
  return true;
}

bool SdkDateTime::ToOleDate(DATE& date) const {
  // Without the check, chrono would turn 31 February into a day in March. The first year also
  // keeps the count from the epoch positive, so quotient and remainder are day and time: 1 January
  // 1901, 18:00, becomes 367.75.
  if (year_ < kFirstConvertibleYear || year_ > kLastConvertibleYear || !IsValidDate()) return false;
  if (hour_ >= 24 || minute_ >= 60 || second_ >= 60) return false;
  const auto [days, seconds] = std::lldiv((ClockReading() - kOleEpoch).count(), kSecondsPerDay);
  date = static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
  return true;
}

bool SdkDateTime::FromTimeT(std::time_t time, bool endOfDay) {
  Clear();
  // Zero and negative times stand for the present moment.
  if (time <= 0) time = std::time(nullptr);
  std::tm local{};
  if (localtime_s(&local, &time) != 0) return false;
  // _mkgmtime takes the local fields as if they were UTC, which gives the local clock reading as a
  // count.
  SetClockReading(chrono::sys_seconds(chrono::seconds(_mkgmtime(&local))));
  if (endOfDay) SetEndOfDay();
  SetLocalZone();
  return true;
}

std::time_t SdkDateTime::ToTimeT() const {
  if (year_ > kLastTimeTYear || (year_ == kLastTimeTYear && month_ > 1)) return -1;
  if (year_ < kFirstTimeTYear) return INT32_MIN;
  // Subtracting the offset leads back to UTC: 01:00 on 1 January 1970 at offset 60 gives 0.
  return (ClockReading() - chrono::minutes(zoneOffset_)).time_since_epoch().count();
}

sdk_string SdkDateTime::FormatXml() const {
  const std::string date = Platform::Format("%04u-%02u-%02u", year_, month_, day_);
  if (hour_ == 0 && minute_ == 0 && second_ == 0 && zoneOffset_ == 0) return date;
  // The sign is printed separately, so that -90 becomes "-01:30" and -30 keeps its minus as
  // "-00:30".
  const int offset = std::abs(zoneOffset_);
  return date + Platform::Format("T%02u:%02u:%02u%c%02d:%02d", hour_, minute_, second_, zoneOffset_ < 0 ? '-' : '+',
                                 offset / 60, offset % 60);
}

bool SdkDateTime::FormatOleDateXml(DATE date, sdk_string& text, bool emptyForZero) {
  // Zero is also a real date, 30 December 1899, so the caller chooses whether it means no date.
  if (emptyForZero && date == 0.0) {
    text = "";
    return true;
  }
  SdkDateTime value;
  if (!value.FromOleDate(date) || !value.IsValidDate() || !value.IsValidTime()) return false;
  text = value.FormatXml();
  return true;
}

bool SdkDateTime::FormatOleDateLocalXml(DATE date, sdk_string& text) {
  SdkDateTime value;
  if (!value.FromOleDate(date)) return false;
  value.SetLocalZone();
  // The date is taken as UTC and moved to local time, so the text shows a local clock with its
  // offset.
  value.SetClockReading(value.ClockReading() + chrono::minutes(value.zoneOffset_));
  text = value.FormatXml();
  return true;
}

chrono::sys_seconds SdkDateTime::ClockReading() const {
  const chrono::sys_days date = chrono::year(year_) / chrono::month(month_) / chrono::day(day_);
  return date + chrono::hours(hour_) + chrono::minutes(minute_) + chrono::seconds(second_);
}

void SdkDateTime::SetClockReading(chrono::sys_seconds reading) {
  // Rounding down matters before 1970: one second before the epoch belongs to 31 December 1969,
  // 23:59:59.
  const auto midnight = chrono::floor<chrono::days>(reading);
  const chrono::year_month_day date(midnight);
  const chrono::hh_mm_ss time(reading - midnight);
  year_ = static_cast<uint16_t>(int{date.year()});
  month_ = static_cast<uint16_t>(unsigned{date.month()});
  day_ = static_cast<uint16_t>(unsigned{date.day()});
  hour_ = static_cast<uint16_t>(time.hours().count());
  minute_ = static_cast<uint16_t>(time.minutes().count());
  second_ = static_cast<uint16_t>(time.seconds().count());
}

void SdkDateTime::SetEndOfDay() {
  hour_ = 23;
  minute_ = 59;
  second_ = 59;
}
