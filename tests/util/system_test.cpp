/*
 * Checks what the utility functions report about the Windows version, the program's folder, the
 * network and running processes. Most answers come from the real system; the version table and the
 * adapter choice are fed made-up data. Where an answer depends on how a process was started, a
 * test copies this program into a scratch folder and starts it there in a child role.
 */
#include "platform/windows.h"

// clang-format off
#include <winsock2.h>
#include <iphlpapi.h>
// clang-format on

#include <gmock/gmock.h>

#include "platform/text.h"
#include "support/files.h"
#include "support/process.h"
#include "util/network_info.h"
#include "util/os_version.h"
#include "util/process_image_lookup.h"
#include "util/status_report.h"
#include "util/support/events.h"
#include "util/system_info.h"

namespace Util {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::StartsWith;

fs::path CopyOfThisProgram() {
  return Testing::CopyThisProgram(Testing::MakeScratchFolder() / "A long folder name" / "app.exe");
}

TEST(OSVersion, EachVersionHasItsId) {
  // Each row holds platform, major, minor and the expected id, so platform 2 with version 5.2
  // gives 7. Some versions share an id: 5.3 gets the 5 of 5.0, and 10.0 the 9 of 6.1. The rows
  // with 0xFF match no known system.
  const uint32_t cases[][4] = {
      {1, 4, 0, 1}, {1, 4, 10, 2}, {1, 4, 90, 3}, {1, 5, 0, 0xFF}, {2, 4, 0, 4}, {2, 5, 0, 5},  {2, 5, 3, 5},
      {2, 5, 1, 6}, {2, 5, 2, 7},  {2, 6, 0, 8},  {2, 6, 2, 8},    {2, 6, 1, 9}, {2, 10, 0, 9}, {0, 6, 1, 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<uint32_t>(IdentifyOS(c[0], c[1], c[2])), c[3]) << &c - cases;
}

// A new Wine prefix is a 64-bit Windows 7 workstation with service pack 1, whose user is an administrator.
TEST(SystemInfo, DescribesTheTestMachine) {
  EXPECT_EQ(GetOSVersion(), 0x01090901u);
  uint32_t platform = 0, build = 0, major = 0, minor = 0;
  GetOSVersionNumbers(platform, build, major, minor);
  EXPECT_THAT((std::vector{platform, build, major, minor}), ElementsAre(2, 7601, 6, 1));
  EXPECT_TRUE(IsWinNT() && IsWin2000OrLater() && IsXPOrLater() && IsVistaOrLater() && IsWin7OrLater());
  EXPECT_FALSE(IsWin9x() || IsServerOS());
  // The service pack counts only when major and minor are equal: 5.2 with pack 3 is below 6.1 with
  // pack 1.
  EXPECT_TRUE(IsOSVersionOrGreater(6, 1, 1) && IsOSVersionOrGreater(5, 2, 3));
  EXPECT_FALSE(IsOSVersionOrGreater(6, 1, 2) || IsOSVersionOrGreater(6, 2, 0));
  EXPECT_TRUE(Is64BitWindows() && IsAdministratorsMember() && HasServiceManagerAccess());
}

TEST(SystemInfo, FastUserSwitchingNeedsBothValues) {
  // Writes one value and asks again at once, so a remembered answer would fail the test. The first
  // result goes unused because LogonType may still hold anything then.
  const auto set = [](const char* name, DWORD value) {
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)", name, REG_DWORD,
                    &value, sizeof value);
    return IsFastUserSwitchingEnabled();
  };
  set("AllowMultipleTSSessions", 0);
  EXPECT_FALSE(set("LogonType", 1));
  EXPECT_TRUE(set("AllowMultipleTSSessions", 1));
  EXPECT_FALSE(set("LogonType", 0));
}

CHILD_ROLE(PrintExeFolder) {
  std::printf("%s|%s|%s", GetExeDirectoryEx(0), GetExeDirectoryEx(1), GetExeDirectoryEx(2));
  return 0;
}

TEST(SystemInfo, TheExeFolderComesInLongAndShortForm) {
  const fs::path program = CopyOfThisProgram();
  const std::string longForm = program.parent_path().string() + "\\";
  const std::string shortForm = Testing::ShortPath(program.parent_path()) + "\\";
  // On a volume without short names both forms are equal, and the comparison below would prove
  // nothing.
  ASSERT_NE(longForm, shortForm);
  auto child = Testing::StartChildRole("PrintExeFolder", {}, shortForm + "app.exe");
  child.Wait();
  EXPECT_EQ(child.Output(), longForm + "|" + shortForm + "|" + longForm);
}

TEST(SystemInfo, AFailedPageFaultQueryIsReported) {
  Testing::EventRecorder events;
  GetProcessPageFaultCount(nullptr);
  EXPECT_THAT(events.Take(), testing::IsEmpty());
  // An event is a valid handle of the wrong kind, so the query itself fails, with 6 for
  // ERROR_INVALID_HANDLE. The null handle above gives no report.
  const Platform::KernelHandle noProcess(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  EXPECT_EQ(GetProcessPageFaultCount(noProcess.Get()), 0u);
  EXPECT_EQ(GetLastReportedStatus().GetText(), "Operation Failed GetProcessMemoryInfo 6");
}

TEST(Network, LookupsWorkOnceTheClientHasStartedWinSock) {
  // WinSock is started per process, so the first half, which expects lookups to fail, needs a
  // process where nothing has started it.
  CONTINUE_IN_FRESH_PROCESS();
  Testing::EventRecorder events;
  EXPECT_EQ(GetMachineName("no address"), "");
  EXPECT_THAT(events.TakeMessages(),
              ElementsAre("Function Entered: Util::GetMachineName",
                          StartsWith("Status Reported: Invalid IP Address - expected int.int.int.int,"),
                          "Function Exited: Util::GetMachineName"));
  EXPECT_EQ(GetHostIPAddress("localhost"), "");
  EXPECT_EQ(GetLocalIPAddress(), "");
  // An address reserved for documentation, which has no name.
  EXPECT_EQ(GetMachineName("192.0.2.1"), "");
  EXPECT_THAT(GetLastReportedStatus().GetText().CStr(),
              testing::MatchesRegex(R"(Util::GetMachineName error: WSAGetLastError=1\d\d\d\d)"));

  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  char hostName[MAX_PATH];
  ASSERT_EQ(gethostname(hostName, MAX_PATH), 0);
  EXPECT_EQ(GetHostName(), hostName);
  EXPECT_EQ(GetHostIPAddress("localhost"), "127.0.0.1");
  EXPECT_EQ(GetHostIPAddress(""), "");
  EXPECT_NE(GetMachineName("127.0.0.1"), "");
  EXPECT_TRUE(GetLastReportedStatus().IsSuccess());
  const TString address = GetHostIPAddress(hostName);
  EXPECT_EQ(GetLocalIPAddress(), address);
  EXPECT_NE(GetMachineId(), "");

  // Without WinSock this call gave an empty string above, so the address must now be a remembered
  // one. That earlier failure was not remembered.
  WSACleanup();
  EXPECT_EQ(GetLocalIPAddress(), address);
}

TEST(Network, TheGreatestEthernetAddressWinsAndWirelessStandsIn) {
  const auto choose = [](std::vector<std::pair<IFTYPE, std::vector<BYTE>>> cards) {
    // The vector gets its full size first, since growing it would leave the Next pointers
    // dangling. The last Next stays null and ends the list.
    std::vector<IP_ADAPTER_ADDRESSES> adapters(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
      adapters[i].IfType = cards[i].first;
      adapters[i].PhysicalAddressLength = cards[i].second.size();
      std::ranges::copy(cards[i].second, adapters[i].PhysicalAddress);
      if (i > 0) adapters[i - 1].Next = &adapters[i];
    }
    return ChooseAdapterAddress(adapters.data());
  };
  // Types 6, 71 and 24 are Ethernet, wireless and loopback. Of 001F, 00A0 and 0020 the greatest is
  // 00A0, with bytes compared as unsigned. The wireless FF loses although it is greater, and the
  // card without an address does not count.
  EXPECT_EQ(choose({{71, {0xFF}}, {6, {0, 0x1F}}, {6, {0, 0xA0}}, {6, {}}, {6, {0, 0x20}}}), "00A0");
  EXPECT_EQ(choose({{6, {}}, {71, {1, 2}}, {71, {1, 3}}, {24, {0xFF}}}), "0103");
  EXPECT_EQ(choose({{24, {0xFF}}}), "");
}

CHILD_ROLE(Idle) {
  Testing::WriteFile(arguments[0], "");
  Sleep(INFINITE);
  return 0;
}

TEST(ProcessImage, AnotherProcessIsFoundByIdAndByEitherFormOfItsPath) {
  const fs::path program = CopyOfThisProgram();
  const fs::path started = program.parent_path() / "started";
  // The loop below looks for the file every 10 ms. If the child exits early, the wait no longer
  // gives WAIT_TIMEOUT, and the test stops instead of looping forever.
  auto child = Testing::StartChildRole("Idle", {started.string()}, program);
  while (!fs::exists(started)) ASSERT_EQ(WaitForSingleObject(child.Handle(), 10), static_cast<DWORD>(WAIT_TIMEOUT));
  const DWORD id = GetProcessId(child.Handle());
  std::string expected = program.string();
  for (char& c : expected) c = static_cast<char>(std::toupper(c));

  ProcessImageLookup lookup;
  const auto pathOf = [&](DWORD process, int maxLength) {
    TString path;
    return lookup.GetProcessImagePath(process, path, maxLength) ? path : "failed";
  };
  const auto isRunning = [&](const std::string& path) {
    // Starts as true, so a lookup that succeeds without setting the answer is noticed for files
    // that are not running.
    bool found = true;
    EXPECT_TRUE(lookup.IsImageRunning(path.c_str(), &found));
    return found;
  };
  EXPECT_EQ(pathOf(id, MAX_PATH), expected);
  EXPECT_EQ(pathOf(id, 0), "failed");
  EXPECT_EQ(pathOf(0x7FFFFFF0, MAX_PATH), "failed");
  EXPECT_TRUE(isRunning(program.string()) && isRunning(Testing::ShortPath(program)));
  EXPECT_FALSE(isRunning(started.string()) || isRunning("C:\\missing.exe") || isRunning(""));

  // Binding changes how this object works from here on, so the checks above must come first. Paths
  // are still found, but IsImageRunning now returns false and sets found to false as well.
  ASSERT_TRUE(lookup.BindPsapi());
  EXPECT_EQ(pathOf(id, 10000), expected);
  EXPECT_EQ(pathOf(0x7FFFFFF0, MAX_PATH), "failed");
  bool found = true;
  EXPECT_FALSE(lookup.IsImageRunning(program.string().c_str(), &found) || found);
}

// The ANSI code page lacks these letters, so the narrow form of the path would name no file.
TEST(ProcessImage, IsFoundByItsWidePathInAFolderThatTheCodePageCannotSpell) {
  const std::wstring folder = L"\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b";
  ASSERT_NE(Platform::ToWide(Platform::ToAnsi(folder)), folder) << "the ANSI code page spells the folder";
  const fs::path scratch = Testing::MakeScratchFolder();
  const fs::path program = Testing::CopyThisProgram(scratch / folder / "app.exe");
  const fs::path started = scratch / "started";
  auto child = Testing::StartChildRole("Idle", {started.string()}, program);
  while (!fs::exists(started)) ASSERT_EQ(WaitForSingleObject(child.Handle(), 10), static_cast<DWORD>(WAIT_TIMEOUT));
  std::wstring expected = scratch.native();
  for (wchar_t& c : expected) c = static_cast<wchar_t>(std::toupper(c));
  expected += L"\\\u041f\u0420\u041e\u0413\u0420\u0410\u041c\u041c\u042b\\APP.EXE";

  ProcessImageLookup lookup;
  // Unbound has to come first: both passes share one lookup, and a bound one would no longer test
  // Toolhelp.
  for (const bool psapi : {false, true}) {
    SCOPED_TRACE(psapi ? "PSAPI" : "Toolhelp");
    ASSERT_TRUE(!psapi || lookup.BindPsapi());
    TStringW path;
    ASSERT_TRUE(lookup.GetProcessImagePath(GetProcessId(child.Handle()), path, MAX_PATH));
    EXPECT_EQ(std::wstring(path.View()), expected);
  }
}

}  // namespace
}  // namespace Util
