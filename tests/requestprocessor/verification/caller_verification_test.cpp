// Signed programs drive the registered module, and report what the host was told.

#include "platform/lifetime.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "signed_files.h"
#include "standin/installation.h"

namespace {

// The certificates run from 2001-02-03 06:00:00 to 9999-12-31 23:59:59, the expired one to 2002-03-04 12:00:00.
const std::string kFromTestRoot = "|36925.25|2958465.99998843|Test Root|";
const std::string kVarnik = kFromTestRoot + "Varnik, Inc.|7F0A01|";
const std::string kOutsider = "1" + kFromTestRoot + "Somebody Else|7F0A01|0";
const std::string kRevoked = "4" + kFromTestRoot + "Varnik, Inc.|0BAD|0";
const std::string kUnsigned = "0|0|0||||0";
const std::string kInvalid = "2|0|0||||0";

struct Case {
  std::filesystem::path program;
  Testing::Arguments arguments;
  std::string report;
};

void ExpectReports(const std::vector<Case>& cases) {
  TrustTestRoot();
  std::vector<Testing::ChildProcess> callers;
  for (const Case& each : cases) callers.emplace_back(each.program, each.arguments);
  for (size_t index = 0; index < cases.size(); ++index) {
    SCOPED_TRACE(Platform::ToAnsi(cases[index].program.native(), CP_UTF8) + " " +
                 testing::PrintToString(cases[index].arguments));
    EXPECT_EQ(callers[index].Wait(), 0u);
    EXPECT_EQ(callers[index].Output(), cases[index].report);
  }
}

TEST(CallerVerification, TellsTheHostWhoSignedTheProgram) {
  ExpectReports({
      {SignedFile("unsigned.exe"), {"Any"}, kUnsigned},
      {SignedFile("outsider.exe"), {"Any"}, kOutsider},
      {SignedFile("trusted.exe"), {"Any"}, "1" + kVarnik + "1"},
      {SignedFile("modern.exe"), {"Any"}, "1" + kVarnik + "1"},
      {SignedFile("expired.exe"), {"Any"}, "3|36925.25|37319.5|Test Root|Varnik, Inc.|7F0A01|1"},
      {SignedFile("revoked.exe"), {"Any"}, kRevoked},
      {SignedFile("tampered.exe"), {"Any"}, kInvalid},
      {SignedFile("forged-root.exe"), {"Any"}, kInvalid},
  });
}

TEST(CallerVerification, TrustsTheDeveloperNetworkByTheNameKnownAtTheFirstCall) {
  const auto network = SignedFile("network.exe");
  const auto connector = Testing::MakeScratchFolder() / "fwwebconnector.exe";
  std::filesystem::copy_file(network, connector);
  const auto expiredConnector = Testing::MakeScratchFolder() / "FWWebConnector.exe";
  std::filesystem::copy_file(SignedFile("expired-network.exe"), expiredConnector);
  const std::string expired = "3|36925.25|37319.5|Test Root|Varnik, Inc.|7F0A01|";
  ExpectReports({
      {network, {"Linkwell"}, "1" + kVarnik + "1"},
      {network, {"Any"}, "1" + kVarnik + "0"},
      {network, {"Linkwell", "version-first"}, "1" + kVarnik + "0"},
      {connector, {"Any"}, "1" + kVarnik + "2"},
      {connector, {"Linkwell"}, "1" + kVarnik + "1"},
      {expiredConnector, {"Any"}, expired + "0"},
      {expiredConnector, {"Linkwell"}, expired + "1"},
  });
}

TEST(CallerVerification, LooksBehindAnUntrustedProgram) {
  const auto path = [](const char* name) { return SignedFile(name).string(); };
  const auto outsider = SignedFile("outsider.exe");
  ExpectReports({
      {SignedFile("unsigned.exe"), {"Any", "plugin", path("trusted.dll")}, "1" + kVarnik + "1"},
      {outsider, {"Any", "plugin", path("revoked.dll")}, kRevoked},
      {outsider, {"Any", "plugin", path("forged-root.dll")}, kOutsider},
      {outsider, {"Any", "identity", path("trusted.exe")}, "1" + kVarnik + "1"},
      {outsider, {"Any", "identity", path("network.exe")}, kOutsider},
  });
}

TEST(CallerVerification, DoesNotTakeAnotherFileForTheCaller) {
  const auto folder = Testing::MakeScratchFolder();
  const auto copy = [&](const char* source, const wchar_t* name) {
    std::filesystem::copy_file(SignedFile(source), folder / name);
    return folder / name;
  };
  // In ANSI, a "t" with a stroke becomes a plain one.
  copy("trusted.exe", L"t.exe");
  copy("trusted.dll", L"t.dll");
  const auto program = copy("unsigned.exe", L"\u0167.exe");
  const auto plugin = copy("forged-root.dll", L"\u0167.dll");
  const auto inUtf8 = [](const std::filesystem::path& path) { return Platform::ToAnsi(path.native(), CP_UTF8); };
  ExpectReports({
      {program, {"Any"}, kUnsigned},
      {SignedFile("revoked.exe"), {"Any", "plugin", inUtf8(plugin)}, kRevoked},
      {SignedFile("unsigned.exe"), {"Any", "identity", inUtf8(program)}, kUnsigned},
      {copy("unsigned.exe", L"client.com"), {"Any", "load", SignedFile("trusted.exe").string()}, kUnsigned},
  });
}

// A caller is known by the same signature wherever it lies, also in a folder whose name the ANSI code page cannot
// spell. Each case is one that the search behind an untrusted program would not put right.
TEST(CallerVerification, KnowsTheCallerInAFolderOfAnyName) {
  const struct {
    const wchar_t* name;
    bool spelledInAnsi;
  } folders[] = {
      {L"Tools", true},
      {L"Soci\u00e9t\u00e9", true},
      {L"\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b", false},
      {L"\u5de5\u5177", false},
  };
  const auto scratch = Testing::MakeScratchFolder();
  const auto inUtf8 = [](const std::filesystem::path& path) { return Platform::ToAnsi(path.native(), CP_UTF8); };
  std::vector<Case> cases;
  for (const auto& [name, spelledInAnsi] : folders) {
    ASSERT_EQ(Platform::ToWide(Platform::ToAnsi(name)) == name, spelledInAnsi) << Platform::ToAnsi(name, CP_UTF8);
    const auto folder = scratch / name;
    std::filesystem::create_directory(folder);
    const auto copy = [&](const char* source, const char* copy) {
      std::filesystem::copy_file(SignedFile(source), folder / copy);
      return folder / copy;
    };
    const auto outsider = copy("outsider.exe", "outsider.exe");
    const auto trusted = copy("trusted.exe", "trusted.exe");
    cases.push_back({outsider, {"Any"}, kOutsider});
    cases.push_back({copy("network.exe", "fwwebconnector.exe"), {"Any"}, "1" + kVarnik + "2"});
    cases.push_back({copy("unsigned.exe", "unsigned.exe"),
                     {"Any", "plugin", inUtf8(copy("trusted.dll", "trusted.dll"))},
                     "1" + kVarnik + "1"});
    cases.push_back({outsider, {"Any", "identity", inUtf8(trusted)}, "1" + kVarnik + "1"});
  }
  ExpectReports(cases);
}

TEST(CallerVerification, LetsOnlyATrustedSignerFindAHostThatIsOlderThanTheSdk) {
  const auto trusted = SignedFile("trusted.exe");
  const auto host = std::filesystem::path(StandIn::kProgramFolder) / StandIn::kHostProgram;
  const auto folder = Testing::MakeScratchFolder();
  ExpectReports({{trusted, {"Any", "find-host"}, "found"}});

  std::filesystem::rename(host, folder / "hidden.exe");
  const Platform::ScopeExit restore([&] { std::filesystem::rename(folder / "hidden.exe", host); });
  ExpectReports({{trusted, {"Any", "find-host"}, "not found"}});

  constexpr wchar_t kOldKey[] = L"Software\\Varnik\\Fenwold\\9.0";
  ASSERT_EQ(Platform::WriteRegistryText(HKEY_LOCAL_MACHINE, kOldKey, L"Path", Testing::BuiltFile("versioned_9.exe")),
            ERROR_SUCCESS);
  const Platform::ScopeExit uninstall([&] { RegDeleteKeyW(HKEY_LOCAL_MACHINE, kOldKey); });
  const auto connector = folder / "FWWebConnector.exe";
  std::filesystem::copy_file(SignedFile("network.exe"), connector);
  ExpectReports({
      {trusted, {"Any", "find-host"}, "found"},
      {SignedFile("outsider.exe"), {"Any", "find-host"}, "not found"},
      {connector, {"Any", "find-host"}, "not found"},
  });
}

}  // namespace
