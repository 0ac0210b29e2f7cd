// A client of the registered module that ends while another process keeps the SDK log's lock. The module's clean-up at
// process end runs under the loader lock, after the system has ended every other thread wherever it stood.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "platform/com_apartment.h"
#include "platform/handle.h"
#include "requestprocessor/support/client.h"
#include "support/files.h"
#include "support/process.h"

namespace {

using Platform::KernelHandle;
using namespace std::chrono_literals;

const auto kLog = kSdkFolder / "fwsdklog.txt";
constexpr wchar_t kLogLock[] = L"Global\\Varnik.Fenwold.SdkLog:C:/PROGRAMDATA/VARNIK/FENWOLD/FWSDKLOG.TXT";
constexpr wchar_t kLockKept[] = L"Local\\ProcessEndTest.LockKept";
constexpr wchar_t kLinesKept[] = L"Local\\ProcessEndTest.LinesKept";
constexpr wchar_t kEnd[] = L"Local\\ProcessEndTest.End";

// Takes the log's lock and keeps it until it is killed.
CHILD_ROLE(KeepsTheLogLock) {
  const KernelHandle lock(CreateMutexW(nullptr, FALSE, kLogLock));
  const KernelHandle kept(OpenEventW(EVENT_MODIFY_STATE, FALSE, kLockKept));
  if (!lock || !kept || WaitForSingleObject(lock.Get(), INFINITE) != WAIT_OBJECT_0) return 2;
  SetEvent(kept.Get());
  Sleep(INFINITE);
  return 0;
}

// Connects and closes through the registered module, whose lines the kept lock holds back, and ends when told. Given
// "busy", a second thread connects and closes over and over meanwhile, so that it is most likely waiting for the lock
// when the process ends.
CHILD_ROLE(ComClientEndsWithLinesKept) {
  const KernelHandle kept(OpenEventW(EVENT_MODIFY_STATE, FALSE, kLinesKept));
  const KernelHandle end(OpenEventW(SYNCHRONIZE, FALSE, kEnd));
  if (!kept || !end) return 2;
  const Platform::ComApartment apartment;
  {
    const Client client;
    if (client.Open("Ending") != S_OK || client.Close() != S_OK) return 3;
  }
  std::atomic<int> busyConnections = 0;
  if (!arguments.empty()) {
    std::thread([&] {
      const Platform::ComApartment apartment;
      const Client client;
      for (;; ++busyConnections) {
        std::ignore = client.Open("Busy");
        std::ignore = client.Close();
      }
    }).detach();
    while (busyConnections < 2) Sleep(1);
  }
  SetEvent(kept.Get());
  WaitForSingleObject(end.Get(), INFINITE);
  return 0;
}

// The messages of the log's lines, which must all be whole: the fields of a line, or the empty line that starts a
// connection.
std::vector<std::string> LogMessages(const std::string& log) {
  const std::regex line(R"((\d{8}\.\d{6}\t[DEIVW]\t\d+\t)?(.*))");
  std::vector<std::string> messages;
  size_t start = 0;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::smatch match;
    const std::string text = log.substr(start, end - start);
    if (std::regex_match(text, match, line) && (match[1].matched || text.empty())) {
      messages.push_back(match[2]);
    } else {
      ADD_FAILURE() << "not a whole line: " << text;
    }
  }
  EXPECT_EQ(start, log.size()) << "the log ends inside a line";
  return messages;
}

TEST(ProcessEnd, AClientThatEndsWhileAPeerKeepsTheLogsLockEndsAtOnceAndWritesWhatItKept) {
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "with a thread waiting for the lock" : "alone");
    Testing::WriteFile(kSdkFolder / "FWSDK.INI", "");
    Testing::WriteFile(kLog, "");
    const KernelHandle lockKept(CreateEventW(nullptr, TRUE, FALSE, kLockKept));
    const KernelHandle linesKept(CreateEventW(nullptr, TRUE, FALSE, kLinesKept));
    const KernelHandle end(CreateEventW(nullptr, TRUE, FALSE, kEnd));
    auto peer = Testing::StartChildRole("KeepsTheLogLock");
    ASSERT_EQ(WaitForSingleObject(lockKept.Get(), 60'000), WAIT_OBJECT_0) << peer.Output();

    auto client =
        Testing::StartChildRole("ComClientEndsWithLinesKept", busy ? Testing::Arguments{"busy"} : Testing::Arguments{});
    const HANDLE keptOrEnded[] = {linesKept.Get(), client.Handle()};
    ASSERT_EQ(WaitForMultipleObjects(2, keptOrEnded, FALSE, 60'000), WAIT_OBJECT_0) << client.Output();
    EXPECT_EQ(Testing::ReadFile(kLog), "") << "written without the lock while the process ran";

    const auto start = std::chrono::steady_clock::now();
    SetEvent(end.Get());
    EXPECT_EQ(client.Wait(10s), 0u) << client.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // Without the busy thread the kept lines are written at the end; with it they may be dropped, because the thread
    // may have been ended while it held the module's own lock.
    const std::string log = Testing::ReadFile(kLog);
    SCOPED_TRACE(log);
    const std::vector<std::string> messages = LogMessages(log);
    if (!busy) {
      const auto opened = std::ranges::find(messages, "RequestProcessor\tConnection opened by app named 'Ending'");
      EXPECT_NE(opened, messages.end());
      EXPECT_NE(std::find(opened, messages.end(), "RequestProcessor\tConnection closed by app named 'Ending'"),
                messages.end());
    }
    peer.Kill();
  }
}

}  // namespace
