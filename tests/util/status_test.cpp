#include "util/status.h"

#include <thread>

#include <gmock/gmock.h>

#include "support/process.h"
#include "support/start_gate.h"
#include "util/object_registrar.h"
#include "util/status_impl.h"
#include "util/status_report.h"
#include "util/support/events.h"

namespace Util {
namespace {

template <class Work>
void OnEightThreads(Work work) {
  Testing::StartGate start(8);
  std::vector<std::thread> threads;
  for (int id = 0; id < 8; ++id) {
    threads.emplace_back([&, id] {
      start.ArriveAndWait();
      work(id);
    });
  }
  for (auto& thread : threads) thread.join();
}

TEST(Attributes, EachKindConvertsByItsOwnRules) {
  AttributeSet set;
  set.Set("true", "TRUE");
  set.Set("one", "1");
  set.Set("text", "42.5abc");
  set.Set("null", static_cast<const char*>(nullptr));
  set.Set("short", short{-3});
  set.Set("unsigned", 4294967295u);
  set.Set("bool", true);
  set.Set("double", 1234567.0);
  set.Set("large", int64_t{0x100000005});
  const struct {
    const char* name;
    bool asBool;
    long asLong;
    double asDouble;
    const char* asText;
  } cases[] = {
      {"True", true, 0, 0, "TRUE"},         {"ONE", false, 1, 1, "1"},
      {"text", false, 42, 42.5, "42.5abc"}, {"null", false, 0, 0, ""},
      {"short", false, -3, 0, "-3"},        {"unsigned", false, -1, 0, "-1"},
      {"bool", true, 1, 1, "true"},         {"double", false, 0, 1234567, "1.23457e+06"},
      {"large", false, 5, 0, "4294967301"}, {"missing", false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(set.GetBool(c.name), c.asBool);
    EXPECT_EQ(set.GetLong(c.name), c.asLong);
    EXPECT_EQ(set.GetDouble(c.name), c.asDouble);
    EXPECT_EQ(set.GetString(c.name), c.asText);
  }
  EXPECT_TRUE(set.Has("NULL"));
  set.Remove("Null");
  set.Set("bool", boost::any());
  EXPECT_FALSE(set.Has("null") || set.Has("bool") || set.Has("missing") || set.Has(nullptr));
}

TEST(Status, ThePredefinedOnesHaveTheirCodesAndTexts) {
  const std::pair<Status, const char*> fromThreeDown[] = {
      {Status::SucceededDataNotUsed(), "Succeeded, Supplied data not used"},
      {Status::SucceededResultPending(), "Succeeded, Result Pending"},
      {Status::SucceededNoValue(), "Succeeded, No Value"},
      {Status(), "Succeeded"},
      {Status::Failed(), "Failed"},
      {Status::UnknownError(), "Unknown Error"},
      {Status::InvalidArgument(), "Invalid Argument"},
      {Status::NullPointer(), "Invalid Argument: Null Pointer"},
      {Status::NotImplemented(), "Not Implemented"},
      {Status::COMError(), "COM Error"},
      {Status::MemoryFailure(), "Memory failure"},
      {Status::NotFound(), "Not found"},
      {Status::LimitExceeded(), "Limit exceeded"},
      {Status::NotSet(), "Status has not yet been set"},
      {Status::SystemConfigurationError(), "System Configuration Error"},
      {Status::AccessDenied(), "System Error: Access Denied"},
      {Status::InsufficientMemory(), "Insufficient Memory"},
      {Status::SyntaxError(), "Syntax Error"},
      {Status::IncompleteOperation(), "Incomplete Operation"},
      {Status::NotInitialized(), "Not Initialized"},
      {Status::UserCancelled(), "The user cancelled the action."},
      {Status::ForeignKeyReference(),
       "Primary key for row in parent table is referenced by foreign key in some other table."},
  };
  int code = 3;
  for (const auto& [status, text] : fromThreeDown) {
    EXPECT_EQ(status.GetText(), text);
    EXPECT_EQ(status.GetCode(), code);
    EXPECT_EQ(status.IsSuccess(), code-- >= 0);
  }
}

TEST(Status, TheTextFollowsEveryChangeOfMessageOrAttributes) {
  Status status(-1, "Could not load %Win32Error%");
  EXPECT_EQ(status.GetText(), "Could not load Win32Error");
  status.SetAttribute("win32error", 0x80070005ul);
  EXPECT_EQ(status.GetText(), "Could not load -2147024891");
  AttributeSet others;
  others.Set("Win32Error", 5);
  status.SetAttributes(others);
  EXPECT_EQ(status.GetText(), "Could not load 5");
  status.SetMessage("%%Win32Error% of 100%");
  EXPECT_EQ(status.GetText(), "5 of 100");
  status.RemoveAttribute("Win32Error");
  EXPECT_EQ(status.GetText(), "Win32Error of 100");
  EXPECT_EQ(Status(-1, nullptr).GetText(), "");
}

TEST(Status, AChangedCopyKeepsItsAttributesAndLeavesTheOriginalAlone) {
  Status original = Status::Failed();
  original.SetMessage("%a% %b%");
  original.SetAttribute("a", "first");
  Status copy = original;
  copy.SetAttribute("b", 2.5);
  copy.SetCode(1);
  EXPECT_EQ(copy.GetText(), "first 2.5");
  EXPECT_EQ(boost::any_cast<double>(copy.GetAttribute("b")), 2.5);
  copy.ClearAttributes();
  EXPECT_EQ(copy.GetText(), "a b");
  EXPECT_EQ(original.GetText(), "first b");
  EXPECT_TRUE(original.IsFailed());
  EXPECT_EQ(Status::Failed().GetText(), "Failed");
}

TEST(Status, AReleasedBodyIsReusedCleanAndACopyTakesNone) {
  const Status held(-1, "held");
  const StatusImpl* firstFree = StatusImplPool::Instance().Get().get();
  {
    Status used(-5, "old");
    used.SetAttribute("a", 1);
    EXPECT_EQ(firstFree->GetCode(), -5);
  }
  const std::vector<Status> copies(3, held);
  const auto body = StatusImplPool::Instance().Get();
  EXPECT_EQ(body.get(), firstFree);
  EXPECT_EQ(body->GetCode(), 0);
  EXPECT_EQ(body->GetFullText(), "");
  EXPECT_FALSE(body->Has("a"));
}

// A status is usually built between a failed call and the GetLastError that explains it.
TEST(Status, EvenTheFirstUseKeepsTheLastError) {
  CONTINUE_IN_FRESH_PROCESS();
  OnEightThreads([](int id) {
    SetLastError(1234);
    Status status = id % 2 ? Status::Failed() : Status(-1, "own");
    status.SetMessage("error %code%");
    status.SetAttribute("code", 5);
    EXPECT_EQ(GetLastError(), 1234u);
  });
}

TEST(Status, EightThreadsBuildShareAndReportFromTheFirstUseOn) {
  CONTINUE_IN_FRESH_PROCESS();
  OnEightThreads([](int id) {
    for (int round = 0; round < 2000; ++round) {
      Status status = Status::Failed();
      status.SetMessage("%id%=%id%");
      status.SetAttribute("id", id);
      ASSERT_EQ(ReportStatus(FW_HERE, status).GetText(), std::to_string(id) + "=" + std::to_string(id));
      const TString anyThreads = GetLastReportedStatus().GetText();
      ASSERT_TRUE(anyThreads.Length() == 3 && anyThreads[0] == anyThreads[2]) << anyThreads.CStr();
    }
  });
  EXPECT_EQ(Status::Failed().GetText(), "Failed");
}

TEST(Registrar, ANameIgnoresCaseAndHoldsTheLatestObjectUntilRevoked) {
  auto& registrar = SystemObjectRegistrar::Instance();
  Object first, second;
  registrar.Register(&first, "Test::Thing");
  registrar.Register(&second, "test::thing");
  registrar.Register(nullptr, "Test::Thing");
  registrar.Register(&first, nullptr);
  EXPECT_EQ(registrar.Lookup("TEST::THING"), &second);
  EXPECT_EQ(registrar.Revoke("Test::Thing"), &second);
  EXPECT_EQ(registrar.Revoke("Test::Thing"), nullptr);
  EXPECT_EQ(registrar.Lookup(nullptr), nullptr);
  EXPECT_EQ(registrar.Lookup(""), nullptr);
}

TEST(Registrar, ThreadsThatAskAtOnceGetOneObject) {
  struct Service : Object {};
  Object ofAnotherType;
  Service services[8];
  std::atomic<int> made = 0;
  TRunningObjectTable<Object> table;
  table.Register(&ofAnotherType, "Service");
  OnEightThreads([&](int) {
    const auto create = [&] {
      Sleep(20);
      return &services[made++];
    };
    EXPECT_EQ(table.GetOrCreate<Service>("Service", create), &services[0]);
  });
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace Util
