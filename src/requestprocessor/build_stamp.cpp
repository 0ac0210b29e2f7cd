#include "requestprocessor/build_stamp.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/text.h"

std::string BuildStamp() {
  // The compiler's date reads "Feb 13 2022" and lacks the day of the week.
  constexpr std::string_view kDate = __DATE__;
  constexpr unsigned kMonth = std::string_view("JanFebMarAprMayJunJulAugSepOctNovDec").find(kDate.substr(0, 3)) / 3 + 1;
  constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const int day = std::atoi(&kDate[4]);
  const int year = std::atoi(&kDate[7]);
  const std::chrono::weekday weekday(std::chrono::year(year) / kMonth / day);
  return Platform::Format("%s %.6s %s %d", kWeekdays[weekday.c_encoding()], __DATE__, __TIME__, year);
}
