#include <functional>
#include <optional>

#include "requestprocessor/support/fixture.h"
#include "support/files.h"
#include "support/process.h"

namespace {

CHILD_ROLE(IdleHost) {
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}

// A process that has the host's name and answers nothing.
Testing::ChildProcess StartIdleHost() {
  const auto program = Testing::CopyThisProgram(Testing::MakeScratchFolder() / "fww.exe");
  auto process = Testing::StartChildRole("IdleHost", {}, program);
  while (process.Output().empty() && WaitForSingleObject(process.Handle(), 20) == WAIT_TIMEOUT) continue;
  return process;
}

std::string FileWrittenBy(const StandIn::Product& product) {
  const auto path = Testing::MakeScratchFolder() / "other.fwc";
  StandIn::WriteCompanyFile(path, {.writtenBy = product});
  return path.string();
}

// Without its locator the host has to be searched for.
class Discovery : public ProcessorTest {
 protected:
  Discovery() { Script().WithholdClass(CLSID_CoLocatorClient); }

  void Reopen(long type = localFWD) {
    Restart();
    host_->product = {};
    ASSERT_EQ(client_.Open2(type), S_OK);
  }
};

TEST_F(Discovery, StartsTheInstallationThatFitsTheFile) {
  Configure("[Log]\nLevel=VERBOSE\n");
  Reopen();
  ASSERT_EQ(client_.Begin(), S_OK);
  EXPECT_THAT(ArgumentsOf("FindByVersion"), ElementsAre("32"));
  EXPECT_THAT(ArgumentsOf("FindForDataFile"), ElementsAre(kDemoFile, "1", "2", "1"));
  EXPECT_EQ(Script().Count("Launch"), 1u);
  EXPECT_EQ(host_->attachedClients, 1);
  EXPECT_THAT(LogLines(),
              IsSupersetOf(Texts{"V Not in-proc request.",
                                 "D File info: \"" + kDemoFile + "\", v32.0R4 (132), vesko, standard_stratum",
                                 "D Starting Fenwold (launch): Install info: v32.0R4 (132), vesko, standard_stratum"}));

  Reopen();
  ASSERT_EQ(client_.Begin2(), S_OK);
  EXPECT_THAT(ArgumentsOf("FindByVersionAndFlavor"), ElementsAre("32", "vesko"));
  EXPECT_THAT(TakeCalls(), AllOf(Contains("InstallationInfo.Launch2"), Not(Contains("InstallationInfo.Launch"))));
}

TEST_F(Discovery, StartsTheUserInterfaceWithTheFileOnItsCommandLine) {
  for (const auto& [mode, option] : {std::pair(0, "-OSU"), {1, "-OMU"}, {5, "-D"}}) {
    Reopen(localFWDLaunchUI);
    ASSERT_EQ(client_.Begin(kDemoFile, mode), S_OK);
    EXPECT_THAT(ArgumentsOf("LaunchWithCommandLine"), ElementsAre(option + (" \"" + kDemoFile + "\"")));
    EXPECT_THAT(Waits(), ElementsAre(1000));
  }
  Reopen(localFWDLaunchUI);
  Script().WithholdInterface(IID_InstallationInfo2);
  EXPECT_EQ(client_.Begin(), Sdk::kInternalError);
  EXPECT_THAT(client_.LastError(), StartsWith("Line: 2839 "));
}

TEST_F(Discovery, UsesARunningHostEvenIfOnlyTheFallbackFindsIt) {
  Reopen();
  host_->running = true;
  Script().Fail("FindByVersion", E_FAIL);
  EXPECT_EQ(client_.Begin(), S_OK);
  EXPECT_EQ(Script().Count("Launch"), 0u);
}

TEST_F(Discovery, TellsTheClientWhyNoHostCanServeTheFile) {
  const auto running = [&](StandIn::Product product) {
    return [this, product] { host_->product = product, host_->running = true; };
  };
  const auto failing = [&](const char* call, HRESULT hr) { return [=, this] { Script().Fail(call, hr); }; };
  const std::string mismatch = "The current version of Fenwold cannot work with the specified company data file.";
  const struct {
    std::function<void()> arrange;
    std::string file;
    HRESULT error;
    std::string lastError;
    std::optional<std::string> description = {};
  } cases[] = {
      {[] {}, "", Sdk::kFileNeededToStartHost, "Line: 2555 "},
      {[] {}, "C:\\missing.fwc", Sdk::kCouldNotOpenFile,
       "topic \"hosting network files\" in Fenwold Help. File Name: \"C:\\missing.fwc\""},
      {failing("GetDataFileInfo", 0x80040431), kDemoFile, Sdk::kCouldNotOpenFile,
       "File already open in exclusive mode."},
      {failing("GetDataFileInfo", 0x80040432), kDemoFile, Sdk::kUnknownFileVersion,
       "Could not determine the Fenwold data file version."},
      {failing("DataFileInfo.get_Flavor", E_FAIL), kDemoFile, Sdk::kCouldNotOpenFile,
       "Unknown FWInstanceFinder error."},
      {failing("GetDataFileInfo", S_OK), kDemoFile, Sdk::kCouldNotOpenFile, "Line: 2412 "},
      {running({.majorVersion = 9}), kDemoFile, Sdk::kHostLacksFwxml,
       "The currently running Fenwold v9.0R4 does not support SDK."},
      {[] {}, FileWrittenBy({.majorVersion = 9}), Sdk::kFileVersionMismatch, "was modified by Fenwold version 9 and",
       mismatch},
      {running({}), FileWrittenBy({.majorVersion = 14, .dataFileVersion = 77}), Sdk::kFileVersionMismatch,
       "v32.0R4 was built to handle data file version 132 and cannot work",
       mismatch + " You need Fenwold 2004 Corvantis Edtion to open the provided data file."},
      {running({.majorVersion = 31, .dataFileVersion = -1}), kDemoFile, Sdk::kFileVersionMismatch, "Line: 2611 ",
       mismatch + " You need Fenwold 2007 to open the provided data file."},
      {failing("FindAny", E_FAIL), kDemoFile, Sdk::kInternalError, "and its Version Info. Cannot continue."},
      {failing("FindForDataFile", S_OK), kDemoFile, Sdk::kInternalError, "Could not find an instance that matches"},
      {failing("get_Application", E_FAIL), kDemoFile, Sdk::kInternalError, "and getting its COM reference."},
      {failing("InstallationFinder.Create", E_ACCESSDENIED), kDemoFile, Sdk::kCouldNotStartHost,
       "General Exception Caught - ERROR: No additional error information. - Failed on call to "
       "UseFWInstanceFinderToStartFW - Could not find or create an instance of Fenwold using InstanceFinder hr = "
       "80070005",
       "Could not start Fenwold."},
      // The host's own code, which is not Sdk::kMultiUserUnavailable though it has the same value.
      {failing("InstanceFinder.Create", 0x80040436), kDemoFile, Sdk::kCouldNotStartHost, "hr = 80040436"},
  };
  for (const auto& [arrange, file, error, lastError, description] : cases) {
    SCOPED_TRACE(lastError);
    Reopen();
    arrange();
    const Outcome outcome = client_.Begin(file);
    EXPECT_EQ(outcome, error);
    EXPECT_EQ(outcome.description, description.value_or(outcome.description));
    EXPECT_THAT(client_.LastError(), AllOf(HasSubstr(lastError), HasSubstr("UseFWInstanceFinderToStartFW")));
    EXPECT_EQ(host_->liveObjects, 0);
  }
}

TEST_F(Discovery, TriesFiveTimesToStartTheHost) {
  Reopen();
  Script().Fail("Launch", E_FAIL, L"", 9);
  EXPECT_EQ(client_.Begin(), Sdk::kCouldNotStartHost);
  EXPECT_EQ(Script().Count("Launch"), 5u);
  EXPECT_EQ(client_.Begin(), S_OK);
}

TEST_F(Discovery, WaitsForAHostThatIsShuttingDownAndRefusesOneOfAnotherSku) {
  const auto process = StartIdleHost();
  Reopen();
  EXPECT_EQ(client_.Begin(), Sdk::kCouldNotStartHost);
  EXPECT_EQ(Waits(), std::vector<DWORD>(5, 500));
  EXPECT_EQ(Script().Count("Launch"), 0u);

  Reopen();
  host_->executableProduct = {.skuName = L"other"};
  EXPECT_EQ(client_.Begin2(), Sdk::kOtherFlavorRunning);
  EXPECT_THAT(ArgumentsOf("GetExecutableInfo"), ElementsAre(EndsWith("\\fww.exe")));
  EXPECT_THAT(Waits(), IsEmpty());

  // Another flavor of the same SKU is no obstacle.
  host_->executableProduct = {.flavor = L"halvorn"};
  EXPECT_EQ(client_.Begin2(), S_OK);
}

TEST_F(Discovery, BeginSession2ChecksAHostThatIsAlreadyAtHand) {
  Script().Offer(CLSID_CoLocatorClient);
  Reopen();
  const std::string file = FileWrittenBy({.skuName = L"other"});
  EXPECT_EQ(client_.Begin2(file), Sdk::kCouldNotOpenFile);
  EXPECT_THAT(client_.LastError(),
              StartsWith("Line: 883 ; Msg: Failed on check for flavor 32::32 == standard_stratum::other - Could not"));
  EXPECT_EQ(client_.Begin2(FileWrittenBy({.majorVersion = 31})), Sdk::kCouldNotOpenFile);
  for (const auto& [call, site] : {std::pair("get_Version", "827"),
                                   {"get_Major", "837"},
                                   {"get_ProductSKUName", "853"},
                                   {"GetDataFileInfo", "918"}}) {
    Script().Fail(call, E_FAIL, L"", 1);
    EXPECT_EQ(client_.Begin2(), Sdk::kCouldNotOpenFile);
    EXPECT_THAT(client_.LastError(), StartsWith(std::string("Line: ") + site));
  }
  EXPECT_EQ(client_.Begin(file), S_OK);
}

}  // namespace
