// A client that runs for a long time, or on many threads.

#include <map>
#include <sstream>
#include <thread>

#include "platform/text.h"
#include "requestprocessor/support/fixture.h"
#include "soak/footprint.h"
#include "support/files.h"
#include "support/start_gate.h"

namespace {

using Endurance = ProcessorTest;

void RunSession(Client& client, const std::string& appName = "Ledger") {
  ASSERT_EQ(client.Open(appName), S_OK);
  ASSERT_EQ(client.Begin(), S_OK) << client.LastError();
  EXPECT_EQ(client.Request(), S_OK);
  EXPECT_EQ(client.Request("no XML"), Sdk::kParseError);
  EXPECT_EQ(client.End(), S_OK);
  EXPECT_EQ(client.Close(), S_OK);
}

// From CoInitialize to CoUninitialize.
void RunApartment() {
  const StandIn::InProcessHost host;
  {
    Client client;
    RunSession(client);
  }
  EXPECT_EQ(host->liveObjects, 0);
}

TEST(Footprint, ShowsEveryKindOfLeak) {
  // NOLINTBEGIN(clang-analyzer-*)
  EXPECT_EQ(GrowthOver(5, [] { [[maybe_unused]] char* volatile lost = new char[3]; }), (Footprint{15, 5, 0, 15}));
  // NOLINTEND(clang-analyzer-*)
  EXPECT_EQ(GrowthOver(1, [] { CoTaskMemAlloc(4'000'000); }), (Footprint{4'000'000, 1, 0, 0}));
  EXPECT_EQ(GrowthOver(5, [] { SysAllocString(L"lost"); }).blocks, 5);
  EXPECT_EQ(GrowthOver(5, [] { CreateEventW(nullptr, FALSE, FALSE, nullptr); }).handles, 5);
  auto kinds = HandlesByKind();
  CreateMutexW(nullptr, FALSE, nullptr);
  EXPECT_EQ(HandlesByKind()["Mutant"], kinds["Mutant"] + 1);
}

TEST_F(Endurance, RequestsOfOneSessionLeaveNothingBehind) {
  Script().SetRecording(false);
  host_->fixedResponse = L"<FWXML/>";
  client_.Connect();
  const std::string request = Messages("<CustomerAddRq><Name>Ann</Name></CustomerAddRq><CompanyQueryRq/>");
  const int objects = host_->liveObjects;
  EXPECT_EQ(GrowthOver(Rounds(10'000, 100'000), [&] { EXPECT_EQ(client_.Request(request), S_OK); }), kNoGrowth);
  EXPECT_EQ(host_->liveObjects, objects);
}

TEST(Apartments, ComeAndGoWithoutLeavingAnythingBehind) {
  EXPECT_EQ(GrowthOver(Rounds(10, 2'000), RunApartment), kNoGrowth);
}

// The run-time library keeps records for each thread that it meets.
TEST(Apartments, OnThreadsOfTheirOwnLeaveNothingBehind) {
  EXPECT_EQ(GrowthOver(Rounds(5, 200), [] { std::jthread thread(RunApartment); }), kNoGrowth);
}

constexpr int kThreads = 8;

// Long, so that a line written in pieces would be torn.
std::string NameOfThread(int thread) { return std::string(400, static_cast<char>('a' + thread)); }

void RunSessionsOnAllThreads(int sessions) {
  Testing::StartGate start(kThreads);
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      const StandIn::InProcessHost host;
      start.ArriveAndWait();
      Client client;
      for (int session = 0; session < sessions; ++session) RunSession(client, NameOfThread(thread));
      EXPECT_EQ(host->liveObjects, 0);
    });
  }
}

// How often each message occurs. A line that does not have the fields of exactly one entry fails the test.
std::map<std::string, int> CountMessages(const char* fileName) {
  const testing::Matcher<std::string> isEntry = testing::MatchesRegex(
      Platform::Format(R"(\d\d\d\d\d\d\d\d\.\d\d\d\d\d\d\t\w\t%lu\t.+\r)", GetCurrentProcessId()));
  std::map<std::string, int> counts;
  std::istringstream log(Testing::ReadFile(kSdkFolder / fileName));
  for (std::string line; std::getline(log, line) && !testing::Test::HasFailure();) {
    if (line == "\r") continue;
    EXPECT_THAT(line, isEntry);
    EXPECT_LE(std::ranges::count(line, '\t'), 4) << line;
    ++counts[line.substr(line.rfind('\t') + 1)];
  }
  return counts;
}

TEST_F(Endurance, ThreadsNeitherTearNorLoseLogLines) {
  Configure("[Log]\nLevel=VERBOSE\nUnlimitedSize=Y\n");
  Restart();
  const int sessions = Rounds(10, 250);
  RunSessionsOnAllThreads(sessions);
  auto counts = CountMessages("fwsdklog.txt");
  for (int thread = 0; thread < kThreads; ++thread) {
    EXPECT_EQ(counts["Connection opened by app named '" + NameOfThread(thread) + "'\r"], sessions);
    EXPECT_EQ(counts["Connection closed by app named '" + NameOfThread(thread) + "'\r"], sessions);
  }
  EXPECT_EQ(counts["End Session finished OK.\r"], kThreads * sessions);
}

TEST_F(Endurance, ThreadsTearNoLineWhileTheLogRollsOver) {
  std::filesystem::remove(kSdkFolder / "fwsdkold.txt");
  RunSessionsOnAllThreads(Rounds(10, 250));
  CountMessages("fwsdklog.txt");
  EXPECT_THAT(CountMessages("fwsdkold.txt"), Not(IsEmpty()));
}

}  // namespace
