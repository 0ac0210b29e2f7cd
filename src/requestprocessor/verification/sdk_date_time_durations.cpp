// Lengths of time in the XML Schema form, as far as it has hours, minutes and seconds.

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/text.h"
#include "requestprocessor/verification/sdk_date_time.h"

namespace {

constexpr uint64_t kMinute = 60;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kDay = 24 * kHour;

// The negation is done in unsigned arithmetic, so even INT64_MIN has a magnitude, 2^63, where a
// signed negation would overflow.
uint64_t Magnitude(int64_t number) { return number < 0 ? 0 - static_cast<uint64_t>(number) : number; }
const char* Sign(bool negative) { return negative ? "-" : ""; }

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes a number and its unit letter off the text, if it starts with them.
std::optional<uint32_t> TakeCount(std::string_view& text, char unit) {
  // The text is shortened only on success, so a number with another unit stays for the next call:
  // in "5M" the try for 'H' reads 5, finds 'M' and gives up, and the try for 'M' reads the 5
  // again. An unsigned count takes no sign, and one over 32 bits is an error.
  uint32_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  const std::string_view rest = text.substr(end - text.data());
  if (error != std::errc() || !rest.starts_with(unit)) return std::nullopt;
  text = rest.substr(1);
  return count;
}

struct Duration {
  std::optional<uint32_t> hours, minutes, seconds;

  // The 64-bit factors widen the sum, so even the largest counts cannot wrap round before the
  // callers compare it with their limits.
  uint64_t InSeconds() const { return hours.value_or(0) * kHour + minutes.value_or(0) * kMinute + seconds.value_or(0); }
};

std::optional<Duration> ParseUnsigned(std::string_view text) {
  if (!TakePrefix(text, "PT") || text.empty()) return std::nullopt;
  // Braces evaluate from left to right, which fixes the order of the units: "PT5M1H" leaves "1H"
  // behind and is refused, like any other remainder.
  const Duration duration{TakeCount(text, 'H'), TakeCount(text, 'M'), TakeCount(text, 'S')};
  return text.empty() ? std::optional(duration) : std::nullopt;
}

}  // namespace

sdk_string SdkDateTime::FormatDuration(int64_t seconds) {
  // Hours are not carried into days: 90061 seconds give "PT25H1M1S".
  const uint64_t length = Magnitude(seconds);
  return Platform::Format("%sPT%zdH%zdM%zdS", Sign(seconds < 0), length / kHour, length % kHour / kMinute,
                          length % kMinute);
}

sdk_string SdkDateTime::FormatDurationInMinutes(int64_t seconds) {
  // Adding half a minute rounds to the nearest: 89 seconds give 1 minute, 90 give 2. The sign
  // depends on the rounded value, so -29 seconds give "PT0H0M" without a minus.
  const uint64_t minutes = (Magnitude(seconds) + kMinute / 2) / kMinute;
  return Platform::Format("%sPT%zdH%zdM", Sign(seconds < 0 && minutes != 0), minutes / 60, minutes % 60);
}

sdk_string SdkDateTime::FormatDurationOfHours(double hours) {
  // Rounded before the split, so that 1.999 hours become 120 minutes and "PT2H0M", not "PT1H60M".
  const double minutes = std::round(std::abs(hours) * 60);
  return Platform::Format("%sPT%1.fH%1.fM", Sign(hours < 0 && minutes != 0), std::floor(minutes / 60),
                          std::fmod(minutes, 60));
}

bool SdkDateTime::ParseDurationWithinDay(std::string_view text, int32_t& seconds) {
  const auto duration = ParseUnsigned(text);
  // Minutes are required and seconds refused: "PT2H" fails, "PT2H0M" passes. "PT24H0M" is the
  // longest that is taken.
  if (!duration || !duration->minutes || duration->seconds) return false;
  if (*duration->minutes >= 60 || duration->InSeconds() > kDay) return false;
  seconds = static_cast<int32_t>(duration->InSeconds());
  return true;
}

bool SdkDateTime::ParseDuration(std::string_view text, int32_t& seconds) {
  const bool negative = TakePrefix(text, "-");
  if (!negative) TakePrefix(text, "+");
  const auto duration = ParseUnsigned(text);
  // The limit is the same for both signs, so the negation below cannot overflow. "PT596523H14M7S"
  // is exactly INT32_MAX seconds, and one second more is refused.
  if (!duration || duration->InSeconds() > Maximum()) return false;
  const auto length = static_cast<int32_t>(duration->InSeconds());
  seconds = negative ? -length : length;
  return true;
}
