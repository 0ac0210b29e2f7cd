#include <cstdarg>

#include <gmock/gmock.h>

#include "util/exception.h"
#include "util/ops.h"
#include "util/status_report.h"
#include "util/support/events.h"

namespace Util {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Publishing : testing::Test {
  Testing::EventRecorder events;
  SourceLocation here{"src\\a", 12, "Open", "bool Open(int)"};
};

bool Check(const OpsAssertContext& context, bool failed, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const bool breakRequested = context.Check(failed, format, arguments);
  va_end(arguments);
  return breakRequested;
}

template <class Key, class Value>
struct Table {
  static std::pair<const char*, int> Tab(int (*)()) { return {FW_HERE.function, 0}; }
};

TEST(FunctionNames, AreQualifiedAndLackReturnTypeAndParameters) {
  EXPECT_STREQ((Table<int, char>::Tab(nullptr).first), "Util::{anonymous}::Table<Key, Value>::Tab");
  EXPECT_STREQ([] { return FW_HERE.function; }(), "operator()");
  EXPECT_EQ(QualifiedName("Util::Status::Status(int)", "Status"), "Util::Status::Status");
}

TEST(EventNames, ConvertBothWaysAndKeepToTheirCase) {
  EXPECT_EQ(OpsEventTypeFromName("CHECKPOINT"), 6u);
  EXPECT_EQ(OpsEventTypeFromName("DEPRECATED"), 13u);
  EXPECT_EQ(OpsEventTypeFromName("message"), 14u);
  EXPECT_EQ(OpsEventLevelFromName("LVL_FATAL_ERROR"), 6u);
  EXPECT_EQ(OpsEventLevelFromName(nullptr), 7u);
  EXPECT_STREQ(OpsEventTypeName(OpsEventType{12}), "SEND_ERROR");
  EXPECT_STREQ(OpsEventTypeName(OpsEventType{14}), "UNKNOWN OPS EVENT");
  EXPECT_STREQ(OpsEventLevelName(OpsEventLevel{7}), "UNKNOWN OPS EVENT LEVEL");
}

TEST_F(Publishing, EachEntryPointStoresItsEventInOrderAndKeepsTheLastError) {
  SetLastError(1234);
  {
    const OpsFunctionTracer tracer(here);
    EXPECT_FALSE(Verify(false, "size > 100%s", here));
    OpsMessageContext(LVL_NA, CHECKPOINT, here).Publish("%s %d", "step", 2);
    Ops::Instance()->Message(here, LVL_WARNING, "%05d", 42);
    Check(OpsAssertContext(Ops::Instance(), here), true, "bad %c", 'x');
    Check(OpsAssertContext(Ops::Instance(), here, SEND_ERROR), true, nullptr);
    ReportStatus(here, Status::NotFound());
  }
  EXPECT_EQ(GetLastError(), 1234u);
  EXPECT_THAT(events.TakeLines(),
              ElementsAre("FUNC_ENTER LVL_NA Function Entered: Open", "VERIFY LVL_NA (size > 100%s) is false",
                          "CHECKPOINT LVL_NA step 2", "MESSAGE LVL_WARNING 00042", "ASSERT LVL_NA bad x",
                          "SEND_ERROR LVL_NA Assert/Verify failed with no error message",
                          "FUNC_STATUS LVL_NA Status Reported: Not found, function = Open, signature = bool Open(int)",
                          "FUNC_EXIT LVL_NA Function Exited: Open"));
}

TEST_F(Publishing, PassedChecksNullFormatsAndBridgeCallsWithoutAnEnginePublishNothing) {
  EXPECT_TRUE(Verify(true, "fine", here));
  Check(OpsAssertContext(Ops::Instance(), here), false, "fine");
  OpsMessageContext(LVL_ERROR, MESSAGE, here).PublishV(nullptr, va_list{});
  Ops::Instance()->MessageV(here, LVL_ERROR, nullptr, va_list{});
  uint8_t answer = 7;
  EXPECT_FALSE(Ops::Instance()->Publish(&answer, MESSAGE, LVL_ERROR, "f", 1, "g", "h", "text", nullptr));
  EXPECT_EQ(answer, 7);
  EXPECT_THAT(events.Take(), IsEmpty());
}

TEST_F(Publishing, OnlyTheNewest1024EventsAreKept) {
  for (int number = 1; number <= 1500; ++number) Ops::Instance()->Message(here, LVL_NA, "%d", number);
  const auto messages = events.TakeMessages();
  ASSERT_EQ(messages.size(), 1024u);
  EXPECT_EQ(messages.front(), "477");
  EXPECT_EQ(messages.back(), "1500");
}

TEST_F(Publishing, ABuilderReportsAtItsLineAndThrowsWhatItReported) {
  Status status;
  EXPECT_EQ(StatusBuilder(here, 57).Make(status, "No %s", "file").GetCode(), -1);
  EXPECT_EQ(GetLastReportedStatus().GetText(), "No file");
  EXPECT_EQ(events.Take(FUNC_STATUS).at(0).location.line, 57u);
  EXPECT_EQ(StatusBuilder(here, -9, 58).Make(status, "own code").GetCode(), -9);
  EXPECT_EQ(StatusBuilder(here, -9, 58).Make(status, 2, "given code").GetCode(), 2);

  try {
    StatusBuilder(here, 59).Throw(-8, "Lost %d", 3);
  } catch (const IClone& thrown) {
    const std::unique_ptr<IClone> clone(thrown.Clone());
    const auto& exception = dynamic_cast<const Exception&>(*clone);
    EXPECT_STREQ(exception.GetObjectName(), "Util::Object");
    EXPECT_EQ(exception.GetStatus().GetText(), "Lost 3");
  }
  EXPECT_EQ(GetLastReportedStatus().GetCode(), -8);
}

TEST_F(Publishing, AReportedStatusCarriesItsAttributesIntoTheEvent) {
  AttributeSet attributes;
  attributes.Set("Name", "a.txt");
  Status status;
  MakeReportedStatus(here, status, -8, 70, attributes, "%d: no %%Name%%", 5);
  EXPECT_THAT(events.TakeMessages(), ElementsAre(testing::StartsWith("Status Reported: 5: no a.txt, ")));
  EXPECT_EQ(status.GetText(), "5: no a.txt");
}

TEST_F(Publishing, APrefixIsMadeOnceAndNeverCopied) {
  const char* prefix = here.GetPrefix();
  EXPECT_STREQ(prefix, "src\\a (12) : ");
  here.line = 13;
  EXPECT_EQ(here.GetPrefix(), prefix);
  SourceLocation copy = here;
  EXPECT_STREQ(copy.GetPrefix(), "src\\a (13) : ");
  copy = SourceLocation("b", 1, "", "");
  EXPECT_STREQ(copy.GetPrefix(), "b (1) : ");
}

}  // namespace
}  // namespace Util
