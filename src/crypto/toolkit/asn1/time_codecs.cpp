// UTCTime and GeneralizedTime. Both go through an instant: microseconds since the start of the year 0, in UTC.
#include "crypto/toolkit/asn1/codecs.h"
#include "crypto/toolkit/asn1/encoder.h"

namespace {

using namespace CkAsn1Status;

constexpr int64_t kSecond = 1'000'000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
constexpr int kFractionDigits = 6;
constexpr int kLastYear = 9999;
constexpr int kFirstUtcYear = 1970;

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && year % 4 == 0);
}

constexpr int64_t StartOfYear(int year) { return (year * 365 + (year + 3) / 4) * kDay; }

constexpr int64_t kUtcEpoch = StartOfYear(kFirstUtcYear);
constexpr int64_t kUtcEnd = StartOfYear(kFirstUtcYear + 100);

bool IsValid(const CkAsn1Time& time) {
  return time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) &&
         time.hour < 24 && time.minute < 60 && time.second < 60 && time.microseconds < kSecond;
}

bool IsInCalendar(int64_t instant) { return instant >= 0 && instant < StartOfYear(kLastYear + 1); }

int64_t InstantOf(const CkAsn1Time& time) {
  int days = time.day - 1;
  for (int month = 1; month < time.month; ++month) days += DaysInMonth(time.year, month);
  return StartOfYear(time.year) + days * kDay + time.hour * kHour +
         (int64_t{time.minute} - time.offsetMinutes) * kMinute + time.second * kSecond + time.microseconds;
}

CkAsn1Time TimeOf(int64_t instant) {
  CkAsn1Time time;
  time.year = instant / StartOfYear(1);  // the year 0 is a long one, so this is never too late
  while (StartOfYear(time.year + 1) <= instant) ++time.year;
  int days = (instant - StartOfYear(time.year)) / kDay;
  for (; days >= DaysInMonth(time.year, time.month); ++time.month) days -= DaysInMonth(time.year, time.month);
  time.day = days + 1;
  time.hour = instant % kDay / kHour;
  time.minute = instant % kHour / kMinute;
  time.second = instant % kMinute / kSecond;
  time.microseconds = instant % kSecond;
  return time;
}

// Each reader takes its part from the front of the text and answers true, or takes nothing and answers false. Only
// TakeMonthDayHour and TakeZone can fail halfway, and their callers then give up.
bool TakeCharacter(CkBytes& text, char expected) {
  CkBytes rest = text;
  uint8_t character = 0;
  if (!rest.TakeByte(character) || character != static_cast<uint8_t>(expected)) return false;
  text = rest;
  return true;
}

bool TakeNumber(CkBytes& text, uint32_t digits, uint16_t& value) {
  const auto isDigit = [](uint8_t character) { return character >= '0' && character <= '9'; };
  CkBytes rest = text;
  CkBytes number;
  if (!rest.Take(digits, number) || !std::ranges::all_of(number, isDigit)) return false;
  value = 0;
  for (const uint8_t digit : number) value = value * 10 + (digit - '0');
  text = rest;
  return true;
}

bool TakeMonthDayHour(CkBytes& text, CkAsn1Time& time) {
  return TakeNumber(text, 2, time.month) && TakeNumber(text, 2, time.day) && TakeNumber(text, 2, time.hour);
}

// Up to six digits, as that share of the unit.
bool TakeFraction(CkBytes& text, int64_t unit, int64_t& microseconds) {
  int count = 0;
  for (uint16_t digit = 0; count < kFractionDigits && TakeNumber(text, 1, digit); ++count) {
    unit /= 10;
    microseconds += digit * unit;
  }
  return count > 0;
}

// Z, or a sign and hhmm.
bool TakeZone(CkBytes& text, int32_t& offsetMinutes) {
  if (TakeCharacter(text, 'Z')) return true;
  const int sign = TakeCharacter(text, '+') ? 1 : TakeCharacter(text, '-') ? -1 : 0;
  uint16_t hours = 0;
  uint16_t minutes = 0;
  if (sign == 0 || !TakeNumber(text, 2, hours) || !TakeNumber(text, 2, minutes) || hours > 23 || minutes > 59) {
    return false;
  }
  offsetMinutes = sign * (hours * 60 + minutes);
  return true;
}

int PushTime(CkAsn1Encoder& encoder, uint32_t identifier, const CkAsn1Time& time, int yearDigits) {
  uint8_t text[sizeof "YYYYMMDDhhmmss.ffffffZ"];
  uint32_t length = 0;
  const auto append = [&](uint32_t number, int digits) {
    for (int i = digits; i-- > 0; number /= 10) text[length + i] = '0' + number % 10;
    length += digits;
  };

  append(time.year, yearDigits);
  for (const uint16_t number : {time.month, time.day, time.hour, time.minute, time.second}) append(number, 2);
  if (time.microseconds != 0) {
    text[length++] = '.';
    append(time.microseconds, kFractionDigits);
    while (text[length - 1] == '0') --length;
  }
  text[length++] = 'Z';
  return encoder.Push(identifier, {{text, length}});
}

int DecodeUtcTime(const CkAsn1Element& element, uint32_t& seconds) {
  CkBytes text = element.content;
  CkAsn1Time time;
  if (!TakeNumber(text, 2, time.year) || !TakeMonthDayHour(text, time) || !TakeNumber(text, 2, time.minute)) {
    return kMalformed;
  }
  TakeNumber(text, 2, time.second);
  time.year += time.year < kFirstUtcYear % 100 ? 2000 : 1900;
  if (!TakeZone(text, time.offsetMinutes) || !text.empty() || !IsValid(time)) return kMalformed;

  const int64_t instant = InstantOf(time);
  if (instant < kUtcEpoch || instant >= kUtcEnd) return kMalformed;
  seconds = (instant - kUtcEpoch) / kSecond;
  return kOk;
}

int EncodeUtcTime(CkAsn1Encoder& encoder, uint32_t identifier, uint32_t seconds) {
  const int64_t instant = kUtcEpoch + seconds * kSecond;
  return instant < kUtcEnd ? PushTime(encoder, identifier, TimeOf(instant), 2) : kCannotEncode;
}

int DecodeGeneralizedTime(const CkAsn1Element& element, CkAsn1Time& utc) {
  CkBytes text = element.content;
  CkAsn1Time time;
  if (!TakeNumber(text, 4, time.year) || !TakeMonthDayHour(text, time)) return kCannotEncode;
  int64_t lastUnit = kHour;
  if (TakeNumber(text, 2, time.minute)) lastUnit = TakeNumber(text, 2, time.second) ? kSecond : kMinute;
  int64_t fraction = 0;
  if ((TakeCharacter(text, '.') || TakeCharacter(text, ',')) && !TakeFraction(text, lastUnit, fraction)) {
    return kCannotEncode;
  }
  if (!(text.empty() || TakeZone(text, time.offsetMinutes)) || !text.empty() || !IsValid(time)) return kCannotEncode;

  const int64_t instant = InstantOf(time) + fraction;
  if (!IsInCalendar(instant)) return kCannotEncode;
  utc = TimeOf(instant);
  return kOk;
}

int EncodeGeneralizedTime(CkAsn1Encoder& encoder, uint32_t identifier, const CkAsn1Time& time) {
  if (!IsValid(time) || !IsInCalendar(InstantOf(time))) return kCannotEncode;
  return PushTime(encoder, identifier, TimeOf(InstantOf(time)), 4);
}

}  // namespace

constinit const CkAsn1Codec kCkAsn1UtcTime = CkAsn1CodecOf<uint32_t, DecodeUtcTime, EncodeUtcTime>();
constinit const CkAsn1Codec kCkAsn1GeneralizedTime =
    CkAsn1CodecOf<CkAsn1Time, DecodeGeneralizedTime, EncodeGeneralizedTime>();
