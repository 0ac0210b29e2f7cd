// A GoogleTest program that the scripted tests run through the prefix runner. Each case ends its run in one of the ways
// that the runner has to tell apart; a case is picked with --gtest_filter.
#include "platform/windows.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/handle.h"
#include "platform/process.h"
#include "platform/text.h"
#include "support/process.h"

namespace {

// Sleeps for the seconds given, or for good.
CHILD_ROLE(Linger) {
  Sleep(arguments.empty() ? INFINITE : static_cast<DWORD>(std::stoul(arguments[0]) * 1000));
  return 0;
}

TEST(Probe, Passes) {}

TEST(Probe, PassesInAFreshProcess) { CONTINUE_IN_FRESH_PROCESS(); }

TEST(Probe, Skips) { GTEST_SKIP() << "skipped on purpose"; }

TEST(Probe, DISABLED_NeverRuns) {}

// The child inherits every inheritable handle, this program's output among them, and keeps them after this program
// has ended, as a child of a real test may. It lives for LINGER_SECONDS, or for good without them.
TEST(Probe, LeavesChildBehind) {
  // By this the runner's tests find the prefix, which must be gone after the run.
  const char* prefix = std::getenv("WINEPREFIX");
  std::printf("prefix: %s\n", prefix ? prefix : "");
  std::wstring commandLine = Platform::QuoteArgument(Testing::ThisProgram().native()) + L" --child-role Linger";
  if (const char* seconds = std::getenv("LINGER_SECONDS")) commandLine += L' ' + Platform::ToWide(seconds);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started));
  const Platform::KernelHandle process(started.hProcess), thread(started.hThread);
}

TEST(Probe, Hangs) { Sleep(INFINITE); }

// As a program whose thread died of a crash: a child's whole run stands in a failure message, and then the program
// ends with 0 before it prints its own summary.
TEST(Probe, EndsWithZeroAfterChildSummary) {
  Testing::ChildProcess child(Testing::ThisProgram(), {"--gtest_filter=Probe.Passes"});
  ASSERT_EQ(child.Wait(), 0u);
  ADD_FAILURE() << "The child's run:\n" << child.Output();
  std::fflush(stdout);
  ExitProcess(0);
}

// The whole summary, and then the exit code of a program whose end went wrong.
TEST(Probe, EndsWithOneAfterSummary) {
  std::atexit([] { std::_Exit(1); });
}

}  // namespace
