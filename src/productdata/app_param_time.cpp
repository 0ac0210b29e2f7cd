// The text form of the times that the installed-product data holds.

#include <cstdlib>

#include "platform/text.h"
#include "productdata/app_param_utility.h"

namespace {

constexpr int kBaseYear = 1900;
constexpr int kNoon = 12;

struct TimeField {
  size_t start;
  size_t end;
  char separator;
  int failure;
  int std::tm::*member;
};

constexpr TimeField kTimeFields[] = {
    {0, 2, '/', -104, &std::tm::tm_mon},   {3, 5, '/', -105, &std::tm::tm_mday},
    {6, 10, ' ', -106, &std::tm::tm_year}, {11, 13, ':', -107, &std::tm::tm_hour},
    {14, 16, ':', -108, &std::tm::tm_min}, {17, 19, ' ', -109, &std::tm::tm_sec},
};
constexpr size_t kHalfOfDayStart = 20;

}  // namespace

std::string CAppParamUtility::FormatTime(std::time_t time) {
  std::tm local{};
  if (localtime_s(&local, &time) != 0) return {};
  // strftime would take AM and PM from the client's locale, where ParseTime could not find them again.
  return Platform::Format("%02d/%02d/%04d %02d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                          local.tm_year + kBaseYear, (local.tm_hour + kNoon - 1) % kNoon + 1, local.tm_min,
                          local.tm_sec, local.tm_hour < kNoon ? "AM" : "PM");
}

int CAppParamUtility::ParseTime(const std::string& text, std::time_t& time) {
  // Starting from the present supplies the daylight-saving flag.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);

  for (const TimeField& field : kTimeFields) {
    if (text.size() <= field.end || text[field.end] != field.separator) return field.failure;
    local.*field.member = std::atoi(text.substr(field.start, field.end - field.start).c_str());
  }
  local.tm_mon -= 1;
  local.tm_year -= kBaseYear;
  if (local.tm_hour == kNoon) local.tm_hour = 0;
  if (text.compare(kHalfOfDayStart, 2, "PM") == 0) local.tm_hour += kNoon;
  time = std::mktime(&local);
  return 0;
}
