#include "requestprocessor/os_description.h"

#include <initializer_list>
#include <utility>

#include "platform/module.h"
#include "platform/text.h"
#include "requestprocessor/sdk_log.h"

namespace {

constexpr std::pair<DWORD, const char*> kProducts[] = {
    {PRODUCT_ULTIMATE, "Ultimate Edition"},
    {PRODUCT_HOME_BASIC, "Home Basic Edition"},
    {PRODUCT_HOME_PREMIUM, "Home Premium Edition"},
    {PRODUCT_ENTERPRISE, "Enterprise Edition"},
    {PRODUCT_ENTERPRISE_SERVER, "Enterprise Edition"},
    {PRODUCT_BUSINESS, "Business Edition"},
    {PRODUCT_STANDARD_SERVER, "Standard Edition"},
    {PRODUCT_DATACENTER_SERVER, "Datacenter Edition"},
    {PRODUCT_SMALLBUSINESS_SERVER, "Small Business Server"},
    {PRODUCT_STARTER, "Starter Edition"},
    {PRODUCT_DATACENTER_SERVER_CORE, "Datacenter Edition (core installation)"},
    {PRODUCT_STANDARD_SERVER_CORE, "Standard Edition (core installation)"},
    {PRODUCT_ENTERPRISE_SERVER_CORE, "Enterprise Edition (core installation)"},
    {PRODUCT_ENTERPRISE_SERVER_IA64, "Enterprise Edition for Itanium-based Systems"},
    {PRODUCT_WEB_SERVER, "Web Server Edition"},
    {PRODUCT_CLUSTER_SERVER, "Cluster Server Edition"},
    {PRODUCT_SMALLBUSINESS_SERVER_PREMIUM, "Small Business Server Premium Edition"},
    {PRODUCT_PROFESSIONAL, "Professional"},
};

bool IsWorkstation(const WindowsFacts& facts) { return facts.version.wProductType == VER_NT_WORKSTATION; }

// The text of the first suite that is installed.
std::string BySuite(const WindowsFacts& facts, std::initializer_list<std::pair<WORD, const char*>> suites,
                    const char* otherwise) {
  for (const auto& [suite, text] : suites) {
    if (facts.version.wSuiteMask & suite) return text;
  }
  return otherwise;
}

std::string NameVersion6(const WindowsFacts& facts) {
  std::string name;
  if (facts.version.dwMinorVersion == 0) name = IsWorkstation(facts) ? "Windows Vista " : "Windows Server 2008 ";
  if (facts.version.dwMinorVersion == 1) name = IsWorkstation(facts) ? "Windows 7 " : "Windows Server 2008 R2 ";
  for (const auto& [product, text] : kProducts) {
    if (product == facts.product) name += text;
  }
  return name;
}

std::string Server2003Edition(const WindowsFacts& facts) {
  switch (facts.architecture) {
    case PROCESSOR_ARCHITECTURE_IA64:
      return BySuite(facts,
                     {{VER_SUITE_DATACENTER, "Datacenter Edition for Itanium-based Systems"},
                      {VER_SUITE_ENTERPRISE, "Enterprise Edition for Itanium-based Systems"}},
                     "");
    case PROCESSOR_ARCHITECTURE_AMD64:
      return BySuite(
          facts, {{VER_SUITE_DATACENTER, "Datacenter x64 Edition"}, {VER_SUITE_ENTERPRISE, "Enterprise x64 Edition"}},
          "Standard x64 Edition");
    default:
      return BySuite(facts,
                     {{VER_SUITE_COMPUTE_SERVER, "Compute Cluster Edition"},
                      {VER_SUITE_DATACENTER, "Datacenter Edition"},
                      {VER_SUITE_ENTERPRISE, "Enterprise Edition"},
                      {VER_SUITE_BLADE, "Web Edition"}},
                     "Standard Edition");
  }
}

std::string NameServer2003(const WindowsFacts& facts) {
  const bool isXp = IsWorkstation(facts) && facts.architecture == PROCESSOR_ARCHITECTURE_AMD64;
  const std::string name = facts.serverR2
                               ? "Windows Server 2003 R2, "
                               : BySuite(facts,
                                         {{VER_SUITE_STORAGE_SERVER, "Windows Storage Server 2003"},
                                          {VER_SUITE_WH_SERVER, "Windows Home Server"}},
                                         isXp ? "Windows XP Professional x64 Edition" : "Windows Server 2003, ");
  return IsWorkstation(facts) ? name : name + Server2003Edition(facts);
}

std::string NameVersion5(const WindowsFacts& facts) {
  switch (facts.version.dwMinorVersion) {
    case 0:
      if (IsWorkstation(facts)) return "Windows 2000 Professional";
      return "Windows 2000 " +
             BySuite(facts, {{VER_SUITE_DATACENTER, "Datacenter Server"}, {VER_SUITE_ENTERPRISE, "Advanced Server"}},
                     "Server");
    case 1:
      return "Windows XP " + BySuite(facts, {{VER_SUITE_PERSONAL, "Home Edition"}}, "Professional");
    case 2:
      return NameServer2003(facts);
    default:
      return {};
  }
}

}  // namespace

std::string DescribeWindows(const WindowsFacts& facts) {
  const OSVERSIONINFOEXA& version = facts.version;
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < 5) {
    return "This sample does not support this version of Windows.";
  }
  std::string text = "OS: Microsoft ";
  if (version.dwMajorVersion == 5) text += NameVersion5(facts);
  if (version.dwMajorVersion == 6) text += NameVersion6(facts);
  if (version.szCSDVersion[0] != '\0') text.append(" ").append(version.szCSDVersion);
  text += Platform::Format(" (build %lu)", version.dwBuildNumber);
  if (version.dwMajorVersion >= 6) {
    if (facts.architecture == PROCESSOR_ARCHITECTURE_AMD64) text += ", 64-bit";
    if (facts.architecture == PROCESSOR_ARCHITECTURE_INTEL) text += ", 32-bit";
  }
  return text;
}

void GetOSDescription() {
  WindowsFacts facts;
  facts.version.dwOSVersionInfoSize = sizeof facts.version;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&facts.version))) return;

  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto getNativeInfo = Platform::FindExport<decltype(GetNativeSystemInfo)>(kernel, "GetNativeSystemInfo");
  SYSTEM_INFO system = {};
  (getNativeInfo ? getNativeInfo : GetSystemInfo)(&system);
  facts.architecture = system.wProcessorArchitecture;
  if (const auto getProduct = Platform::FindExport<decltype(GetProductInfo)>(kernel, "GetProductInfo")) {
    getProduct(facts.version.dwMajorVersion, facts.version.dwMinorVersion, 0, 0, &facts.product);
  }
  facts.serverR2 = facts.version.dwMajorVersion == 5 && GetSystemMetrics(SM_SERVERR2) != 0;
  kProcessorLog.Info(DescribeWindows(facts));
}
