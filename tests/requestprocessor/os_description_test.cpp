#include "requestprocessor/os_description.h"

#include <gtest/gtest.h>

namespace {

TEST(OsDescription, NamesVersionEditionAndArchitecture) {
  constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL, kX64 = PROCESSOR_ARCHITECTURE_AMD64;
  constexpr BYTE kDesktop = VER_NT_WORKSTATION, kServer = VER_NT_SERVER;
  const auto describe = [](DWORD major, DWORD minor, BYTE type, WORD architecture, WORD suites = 0, DWORD product = 0) {
    return DescribeWindows(
        {{0, major, minor, 99, VER_PLATFORM_WIN32_NT, "SP 1", 0, 0, suites, type, 0}, architecture, product});
  };
  const std::pair<std::string, std::string> cases[] = {
      {describe(10, 0, kDesktop, kX64, 0, 48), " SP 1 (build 99), 64-bit"},
      {describe(6, 2, kDesktop, kX64, 0, 48), "Professional SP 1 (build 99), 64-bit"},
      {describe(6, 1, kServer, kX64, 0, 12),
       "Windows Server 2008 R2 Datacenter Edition (core installation) SP 1 (build 99), 64-bit"},
      {describe(6, 0, kDesktop, kX86, 0, 3), "Windows Vista Home Premium Edition SP 1 (build 99), 32-bit"},
      {describe(5, 2, kDesktop, kX64), "Windows XP Professional x64 Edition SP 1 (build 99)"},
      {describe(5, 2, kServer, kX64, VER_SUITE_ENTERPRISE),
       "Windows Server 2003, Enterprise x64 Edition SP 1 (build 99)"},
      {describe(5, 2, kServer, kX86, VER_SUITE_BLADE), "Windows Server 2003, Web Edition SP 1 (build 99)"},
      {describe(5, 1, kDesktop, kX86, VER_SUITE_PERSONAL), "Windows XP Home Edition SP 1 (build 99)"},
      {describe(5, 0, kServer, kX86, VER_SUITE_ENTERPRISE), "Windows 2000 Advanced Server SP 1 (build 99)"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, "OS: Microsoft " + expected);
  EXPECT_EQ(describe(4, 0, kDesktop, kX86), "This sample does not support this version of Windows.");
}

}  // namespace
