#include "requestprocessor/verification/sdk_date_time.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

std::optional<DATE> OleDate(const SYSTEMTIME& time) {
  DATE date = 0;
  return SdkDateTime(time).ToOleDate(date) ? std::optional(date) : std::nullopt;
}

std::string Xml(DATE date, bool emptyForZero = false) {
  sdk_string text = "untouched";
  return SdkDateTime::FormatOleDateXml(date, text, emptyForZero) ? text.str() : "refused";
}

TEST(SdkDateTime, AgreesWithOleAutomationAcrossTheCalendar) {
  for (DATE date = 367; date < 2958465; date += 997.0 + 1.0 / 64) {
    SYSTEMTIME time{};
    ASSERT_TRUE(VariantTimeToSystemTime(date, &time));
    ASSERT_EQ(SdkDateTime(date).FormatXml().str(), SdkDateTime(time).FormatXml().str());
    ASSERT_EQ(OleDate(time), date);
  }
}

TEST(SdkDateTime, ConvertsOnlyRealTimesFrom1901To9999) {
  EXPECT_NEAR(OleDate({2024, 2, 0, 29, 10, 30, 15, 500}).value(), 45351.43767361, 1e-8);
  EXPECT_EQ(OleDate({1901, 1, 0, 1, 0, 0, 0, 0}), 367.0);
  const SYSTEMTIME refused[] = {{1900, 12, 0, 31, 0, 0, 0, 0}, {10000, 1, 0, 1, 0, 0, 0, 0},
                                {2023, 2, 0, 29, 0, 0, 0, 0},  {2100, 2, 0, 29, 0, 0, 0, 0},
                                {2023, 13, 0, 1, 0, 0, 0, 0},  {2023, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& time : refused) EXPECT_FALSE(OleDate(time)) << time.wYear << "-" << time.wMonth;
}

TEST(SdkDateTime, FormatsOleDates) {
  const std::pair<DATE, const char*> cases[] = {
      {45351.43767361, "2024-02-29T10:30:15+00:00"},
      {44927.0, "2023-01-01"},
      {44926.999999, "2023-01-01"},
      {0.0, "1899-12-30"},
      {-1.25, "1899-12-29T06:00:00+00:00"},
      {-1.999999, "1899-12-30"},
      {-657434.0, "0100-01-01"},
      {2958465.0, "9999-12-31"},
      {2958465.5, "refused"},
      {-657435.0, "refused"},
      {NAN, "refused"},
  };
  for (const auto& [date, text] : cases) EXPECT_EQ(Xml(date), text) << date;
  EXPECT_EQ(Xml(0.0, true), "");
}

TEST(SdkDateTime, ParsesXmlTextsAndHonoursTheLocalZone) {
  CONTINUE_IN_FRESH_PROCESS();
  _putenv("TZ=EST5");
  _tzset();

  const struct {
    const char* text;
    const char* formatted;
    std::time_t time;
  } cases[] = {
      {"2001-09-09T01:46:40+00:00", "2001-09-09T01:46:40+00:00", 1'000'000'000},
      {"2001-09-09t01:16:40-00:30", "2001-09-09T01:16:40-00:30", 1'000'000'000},
      {"2001-09-09T03:46:40+02", "2001-09-09T03:46:40+02:00", 1'000'000'000},
      {"1970-01-01T01", "1970-01-01T01:00:00-05:00", 6 * 3600},
      {"1970-01-01", "1970-01-01T23:59:59-05:00", 29 * 3600 - 1},
      {"2038-02-01T00:00", "2038-02-01T00:00:00-05:00", -1},
      {"1901-12-31T00:00", "1901-12-31T00:00:00-05:00", INT32_MIN},
  };
  SdkDateTime value;
  for (const auto& each : cases) {
    ASSERT_TRUE(value.ParseXmlDateTime(each.text, true)) << each.text;
    EXPECT_EQ(value.FormatXml().str(), each.formatted);
    EXPECT_EQ(value.ToTimeT(), each.time) << each.text;
  }
  for (const char* text : {"", "2023-1-01", "2023-02-29", "2023-01-01T", "2023-01-01T24", "2023-01-01T10:00:00Z",
                           "2023-01-01T10:00:00+12:01", "2023-01-01T10:00:00+01:000"}) {
    EXPECT_FALSE(value.ParseXmlDateTime(text)) << text;
  }
  EXPECT_FALSE(value.ParseXmlDate("2023-01-01T10"));

  DATE date = -1;
  EXPECT_TRUE(SdkDateTime::XmlDateTimeToOleDate("2023-01-01T18", date, false) && date == 44927.75);
  EXPECT_TRUE(SdkDateTime::XmlDateToOleDate("", date, true) && date == 0);
  std::time_t time = -1;
  EXPECT_FALSE(SdkDateTime::XmlDateToTimeT("", time, false));
  EXPECT_TRUE(SdkDateTime::XmlDateToTimeT("1970-01-02", time, false) && time == 29 * 3600);
  EXPECT_TRUE(SdkDateTime::CompactStampToTimeT("19700102000005.123", time) && time == 29 * 3600 + 5);
  EXPECT_FALSE(SdkDateTime::CompactStampToTimeT("1970010200000", time));

  sdk_string text;
  ASSERT_TRUE(value.FromTimeT(24 * 3600));
  EXPECT_EQ(value.FormatXml().str(), "1970-01-01T19:00:00-05:00");
  EXPECT_TRUE(value.GetMonthName(text) && text == "January");
  ASSERT_TRUE(SdkDateTime::FormatOleDateLocalXml(44927.0, text));
  EXPECT_EQ(text.str(), "2022-12-31T19:00:00-05:00");
}

TEST(SdkDateTime, FormatsAndParsesDurations) {
  const std::pair<sdk_string, const char*> texts[] = {
      {SdkDateTime::FormatDuration(0), "PT0H0M0S"},          {SdkDateTime::FormatDuration(-90061), "-PT25H1M1S"},
      {SdkDateTime::FormatDurationInMinutes(89), "PT0H1M"},  {SdkDateTime::FormatDurationInMinutes(3570), "PT1H0M"},
      {SdkDateTime::FormatDurationOfHours(1.75), "PT1H45M"}, {SdkDateTime::FormatDurationOfHours(1.999), "PT2H0M"},
  };
  for (const auto& [text, expected] : texts) EXPECT_EQ(text.str(), expected);

  constexpr std::nullopt_t kNo = std::nullopt;
  const struct {
    const char* text;
    std::optional<int32_t> any, withinDay;
  } cases[] = {
      {"PT24H0M", 86400, 86400}, {"PT59M", 3540, 3540},       {"PT24H1M", 86460, kNo},
      {"PT60M", 3600, kNo},      {"PT2H", 7200, kNo},         {"-PT1M5S", -65, kNo},
      {"+PT5S", 5, kNo},         {"PT596524H", kNo, kNo},     {"PT596523H14M7S", INT32_MAX, kNo},
      {"PT", kNo, kNo},          {"PT1M1H", kNo, kNo},        {"PT596523H14M8S", kNo, kNo},
      {"PT-1M", kNo, kNo},       {"PT4294967297M", kNo, kNo},
  };
  for (const auto& each : cases) {
    int32_t seconds = 0;
    EXPECT_EQ(SdkDateTime::ParseDuration(each.text, seconds) ? std::optional(seconds) : kNo, each.any) << each.text;
    EXPECT_EQ(SdkDateTime::ParseDurationWithinDay(each.text, seconds) ? std::optional(seconds) : kNo, each.withinDay)
        << each.text;
  }
}

}  // namespace
