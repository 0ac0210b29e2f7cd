#include <bit>
#include <functional>
#include <thread>

#include "platform/com_object.h"
#include "platform/com_server.h"
#include "requestprocessor/support/fixture.h"

namespace {

using Session = ProcessorTest;

const std::string kProcessId = std::to_string(GetCurrentProcessId());

TEST_F(Session, UsesTheNewestCallsOfEachHostGeneration) {
  const std::string request = Messages("");
  const std::string kTicket = "<the ticket>";
  const Texts oldOpen = {kDemoFile, "1", "id-1", "Ledger", "0", "0", "0", "", "", "", "0"};
  const Texts open3 = {kDemoFile, "1", "id-1", "Ledger", "0", "0", "0", "", "", "", "", "0", kProcessId};
  Texts open4 = open3;
  open4.push_back("object");
  const Texts process2 = {kDemoFile, request, "object", "object", kProcessId};
  const struct {
    StandIn::Call open, process, close;
  } generations[] = {
      {{"SDKOpenFile", oldOpen},
       {"ProcessXMLRequest", {kDemoFile, request, "object", kProcessId, "Ledger"}},
       {"SDKCloseFile", {}}},
      {{"SDKOpenFile2", oldOpen}, {"ProcessXMLRequest2", process2}, {"SDKCloseFile2", {}}},
      {{"SDKOpenFile3", open3}, {"ProcessXMLRequest3", process2}, {"SDKCloseFile2", {}}},
      {{"SDKOpenFile4", open4}, {"ProcessXMLRequest3", process2}, {"SDKCloseFile2", {}}},
      {{"SDKOpenFile4", open4},
       {"ProcessXMLRequest5", {kDemoFile, request, "object", "object", kProcessId, kTicket}},
       {"SDKCloseFile5", {kTicket}}},
  };
  host_->generation = 0;
  for (const auto& [open, process, close] : generations) {
    SCOPED_TRACE(++host_->generation);
    Restart();
    client_.Open();
    ASSERT_EQ(client_.Begin(kDemoFile, fwFileOpenMultiUser), S_OK);
    EXPECT_EQ(client_.Request(request), S_OK);
    EXPECT_EQ(client_.End(), S_OK);
    for (auto [name, arguments] : {open, process, close}) {
      std::ranges::replace(arguments, kTicket, client_.ticket.ToAnsi());
      EXPECT_EQ(ArgumentsOf(name.c_str()), arguments) << name;
    }
    EXPECT_EQ(host_->liveObjects, 1) << "only the application object outlasts a session";
  }
}

TEST_F(Session, MakesItsHostCallsInOrder) {
  client_.Open();
  EXPECT_THAT(TakeCalls(), IsEmpty());
  client_.Begin();
  EXPECT_THAT(TakeCalls(), ElementsAre("Locator.Create", "Locator.SmartGetFenwold", "Application.get_CompanyFileIsOpen",
                                       "Application.get_RequestProcessor", "RequestProcessor.CreateAuthPrefSettings",
                                       "AuthPrefSettings.Initialize", "RequestProcessor.SDKOpenFile4",
                                       "Application.SetSDKAppName", "Application.AttachSDKClient"));
  client_.Request();
  EXPECT_THAT(TakeCalls(),
              ElementsAre("Application.get_CompanyFileIsOpen", "Application.get_CurrentOrPreviousCompanyFileName",
                          "AppInfo.get_IsAccessAllowed2", "RequestProcessor.ProcessXMLRequest5"));
  client_.End();
  const Texts calls = TakeCalls();
  EXPECT_THAT(Texts(calls.end() - 4, calls.end()),
              ElementsAre("UsageSink.RecordEvent", "RequestProcessor.SDKCloseFile5", "Application.get_SDKClientCount",
                          "Application.DetachSDKClient"));

  EXPECT_THAT(Waits(), IsEmpty());
  client_.Begin();
  EXPECT_THAT(TakeCalls(), Not(Contains("Locator.SmartGetFenwold")));
}

TEST_F(Session, PausesOnlyRightAfterAnother) {
  client_.Connect();
  client_.End();
  client_.Begin();
  EXPECT_THAT(Waits(), ElementsAre(500));
  client_.End();
  Sleep(550);
  client_.Begin();
  EXPECT_THAT(Waits(), ElementsAre(500));
}

TEST_F(Session, AcceptsOnlyItsOwnTicketExceptToEnd) {
  client_.Connect();
  const std::string ticket = client_.ticket.ToAnsi();
  client_.ticket = Bstr(ticket + " ");
  EXPECT_EQ(client_.Request(), Sdk::kInvalidTicket);
  EXPECT_EQ(client_.LastError(), "Line: 361 ; Msg: Failed on call to InSession");
  EXPECT_EQ(client_.End(), S_OK);
  EXPECT_THAT(LogLines(), Contains("E Invalid ticket provided for End Session."));
  EXPECT_FALSE(host_->openFile);
  client_.ticket = Bstr(ticket);
  EXPECT_EQ(client_.Request(), Sdk::kNoSession);
}

TEST_F(Session, JoinsTheFileThatTheUserHasOpen) {
  client_.Open();
  EXPECT_EQ(client_.Begin(""), Sdk::kFileNeededWhenNoneOpen);

  UserOpens(kDemoFile, StandIn::kMultiUser);
  EXPECT_EQ(client_.Begin("C:\\other.fwc"), Sdk::kOtherFileOpen);
  EXPECT_THAT(client_.LastError(), EndsWith("The currently open company file \"" + kDemoFile +
                                            "\" doesn't match requested company file \"C:\\other.fwc\""));
  EXPECT_EQ(client_.Begin(kDemoFile, fwFileOpenSingleUser), Sdk::kOtherOpenMode);
  EXPECT_THAT(client_.LastError(), HasSubstr("open in the MultiUser mode and it does not match the request to open the "
                                             "file in the SingleUser mode."));
  ASSERT_EQ(client_.Begin(""), S_OK);
  client_.AskFileName();
  EXPECT_EQ(client_.answer.ToAnsi(), kDemoFile);
  client_.End();

  ASSERT_EQ(client_.Begin("c:\\COMPANY\\demo.fwc", fwFileOpenMultiUser), S_OK);
  EXPECT_EQ(client_.Request(), S_OK);
}

TEST_F(Session, JoinsTheFileThatAnotherClientClosesWhileItLooks) {
  // Another client's session keeps the file open, and ends between this client's two questions about it.
  host_->running = true;
  host_->BeginSession(StandIn::kDemoCompanyFile, StandIn::kEitherMode);
  Script().Before("Application.get_CurrentOrPreviousCompanyFileName", [&] { host_->EndSession(); });
  client_.Open();
  EXPECT_EQ(client_.Begin(), S_OK) << client_.LastError();
  ASSERT_TRUE(host_->openFile);
  EXPECT_EQ(host_->openFile->sessions, 1);

  Script().StopInterfering();
  EXPECT_EQ(client_.Request(), S_OK);
}

TEST_F(Session, RefusesFileNamesThatWouldBeChangedOrBreakOutOfTheirQuotes) {
  client_.Open2(localFWDLaunchUI);
  const std::string longest = "C:\\" + std::string(257, 'x');
  // The ANSI code page turns a full-width quote into a plain one, and an E with a macron into that of the demo file.
  const std::string lookAlike = "C:\\Company\\D\xC4\x93mo.fwc";
  for (const std::string& name :
       {longest + "x", kDemoFile + "\" -evil \"", kDemoFile + "\xEF\xBC\x82 -evil", lookAlike}) {
    EXPECT_EQ(client_.Begin(name), Sdk::kCouldNotOpenFile);
    EXPECT_THAT(TakeCalls(), IsEmpty());
  }
  UserOpens(longest + "x");
  EXPECT_EQ(client_.Begin(""), Sdk::kCouldNotOpenFile);
  UserOpens(longest);
  EXPECT_EQ(client_.Begin(longest), S_OK);
}

TEST_F(Session, NamesTheHostCallThatFailed) {
  const struct {
    const char* call;
    HRESULT result;
    const char* lastError;
  } cases[] = {
      {"get_CompanyFileIsOpen", Sdk::kCouldNotGetFileName,
       " - Failed on call to SDKERROR_ERROR_GETTING_COMPANY_FILE_NAME - Could not get the current company file name. "
       "hr = 80004005"},
      {"get_CurrentOrPreviousCompanyFileName", Sdk::kCouldNotGetFileName,
       " - Failed on call to SDKERROR_ERROR_GETTING"},
      {"get_CompanyFileOpenMode", Sdk::kCouldNotGetFileName, "Line: 1084 "},
      {"get_RequestProcessor", Sdk::kCouldNotStartHost, "Line: 1143 "},
      {"CreateAuthPrefSettings", Sdk::kCouldNotStartHost, "Line: 1204 "},
      {"Initialize", E_FAIL, "Line: 1456 ; Msg: Exception Caught - ERROR: Out of order."},
      {"PutIsReadOnly", Sdk::kCouldNotStartHost,
       "Line: 1213 ; Msg: could not Set FWAuthPreferences - could not Set FWAuthPreferences. hr = 8004041c"},
      {"SDKOpenFile4", Sdk::kUnexpected,
       "Line: 1271 ; Msg: Failed on call to raw_SDKOpenFile4 - Begin Session error = 80004005, Out of order."},
      {"AttachSDKClient", E_FAIL, "Line: 1456 "},
  };
  for (const auto& [call, result, lastError] : cases) {
    SCOPED_TRACE(call);
    Restart();
    UserOpens(kDemoFile);
    client_.Open();
    client_.Preferences()->PutIsReadOnly(VARIANT_TRUE);
    Script().Fail(call, E_FAIL, L"Out of order.");
    EXPECT_EQ(client_.Begin(kDemoFile, fwFileOpenSingleUser), result);
    EXPECT_THAT(client_.LastError(), StartsWith(lastError));
    EXPECT_FALSE(client_.ticket);
    EXPECT_EQ(client_.Close(), S_OK);
    EXPECT_EQ(host_->openFile->sessions, 0);
  }
}

TEST_F(Session, LogsEachKindOfFailureInItsOwnWords) {
  const auto failing = [&](const char* call, HRESULT hr, const wchar_t* description = L"") {
    Script().Fail(call, hr, description);
  };
  const struct {
    std::function<void()> arrange;
    std::function<Outcome()> call;
    std::vector<testing::Matcher<std::string>> errorLines;
  } cases[] = {
      {[] {}, [&] { return client_.Begin(); }, {"E OpenConnection has not been called."}},
      {[&] { client_.Open(), failing("get_Version", E_FAIL); },
       [&] { return client_.Begin2(); },
       {"E Failed on call to get_Version",
        EndsWith(" ; Line: 827 ; Msg: Failed on call to get_Version for Running Instance of FW")}},
      {[&] { client_.Open(), failing("Initialize", E_FAIL, L"Out of order."); },
       [&] { return client_.Begin(); },
       {"E ERROR: Out of order."}},
      {[&] { client_.Open(), failing("SDKOpenFile4", E_FAIL, L"Out of order."); },
       [&] { return client_.Begin(); },
       {"E Begin Session error = 80004005, Out of order."}},
      {[&] { client_.Connect(), failing("DetachSDKClient", E_ABORT, L"Stuck."); },
       [&] { return client_.End(); },
       {"E ERROR during EndSession: Stuck."}},
      {[&] { Configure("[Test]\nForceFWOE=y\n"); },
       [&] { return client_.Open(); },
       {"E Could not find installation of FWOE client."}},
  };
  for (const auto& [arrange, call, errorLines] : cases) {
    Restart();
    arrange();
    EXPECT_TRUE(FAILED(call().hr));
    Texts lines = LogLines();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("E "); });
    EXPECT_THAT(lines, testing::ElementsAreArray(errorLines));
    Configure("");
  }
}

TEST_F(Session, DoesNotBeginWithoutTheFilesNameOrObject) {
  UserOpens(kDemoFile);
  client_.Open();
  Script().Fail("get_CurrentOrPreviousCompanyFileName", S_OK, L"", 1);
  EXPECT_EQ(client_.Begin(""), Sdk::kCouldNotGetFileName);
  Script().Fail("SDKOpenFile4", S_OK, L"", 1);
  EXPECT_EQ(client_.Begin(), Sdk::kUnexpected);
  EXPECT_EQ(client_.Begin(), S_OK);
}

TEST_F(Session, KeepsTryingWhileTheHostIsBusy) {
  client_.Open();
  Script().Fail("SDKOpenFile4", 0x8004052F, L"", 2);
  host_->modalTries = 497;
  EXPECT_EQ(client_.Begin(), S_OK);
  EXPECT_EQ(Waits(), std::vector<DWORD>(499, 10));

  Restart();
  client_.Open();
  host_->modalTries = 500;
  EXPECT_EQ(client_.Begin(), Sdk::kModalDialog);

  Restart();
  UserOpens(kDemoFile);
  client_.Open2(localFWDLaunchUI);
  host_->modalTries = 240;
  EXPECT_EQ(client_.Begin(), Sdk::kGaveUpLaunchingUi);
  EXPECT_EQ(std::ranges::count(Waits(), 500u), 240);
}

TEST_F(Session, HasALocatedHostOpenTheFileInItsUserInterface) {
  const auto begin = [&](const char* call, HRESULT answer) {
    Restart();
    client_.Open2(localFWDLaunchUI);
    Script().Fail(call, answer);
    return client_.Begin();
  };
  EXPECT_EQ(begin("nothing", S_OK), S_OK);
  EXPECT_EQ(client_.ConnectionType(), localFWDLaunchUI);
  EXPECT_THAT(ArgumentsOf("Execute"), ElementsAre("fww:open_specified_company?filename=" + kDemoFile));
  EXPECT_THAT(Waits(), ElementsAre(500, 1000));

  EXPECT_EQ(begin("get_GlobalCommands", E_FAIL), Sdk::kInternalError);
  EXPECT_EQ(begin("Execute", E_FAIL), Sdk::kInternalError);
  EXPECT_EQ(begin("Execute", 0x8004051F), Sdk::kModalDialog);
  EXPECT_EQ(begin("Execute", S_OK), Sdk::kGaveUpLaunchingUi);
  EXPECT_EQ(Waits(), std::vector<DWORD>(240, 500));
}

TEST_F(Session, ClosesAHostThatRefusedTheAutomaticLogin) {
  client_.Open();
  Script().Fail("SDKOpenFile4", 0x80042585, L"No.");
  EXPECT_EQ(client_.Begin(), Sdk::kAutoLoginNotAllowed);
  EXPECT_THAT(client_.LastError(), EndsWith("80042585, No."));
  EXPECT_THAT(ArgumentsOf("InstanceFinder.CloseInstance"), ElementsAre("32"));
  EXPECT_EQ(host_->liveObjects, 1);
  client_.Close();
  EXPECT_EQ(Script().Count("SDKCloseFile5"), 0u);
}

// A locator written in C++ that lets an exception out.
class ThrowingLocator : public ICoLocatorClient {
 public:
  void* FindInterface(REFIID id) { return Platform::FindInterface<ICoLocatorClient>(this, id); }
  HRESULT STDMETHODCALLTYPE SmartGetFenwold(IUnknown**) override { throw 1; }
};

TEST_F(Session, FailsWhenAnUnknownExceptionComesItsWay) {
  std::jthread([] {
    const Platform::ComApartment apartment;
    const auto factory = Platform::MakeClassFactory(Platform::CreateComObject<ThrowingLocator>);
    const auto registration = StandIn::RegisterClassObject(CLSID_CoLocatorClient, *factory, CLSCTX_INPROC_SERVER);
    Client client;
    client.Open();
    EXPECT_EQ(client.Begin(), E_UNEXPECTED);
    EXPECT_EQ(client.Begin2(), E_UNEXPECTED);
    EXPECT_THAT(client.LastError(), AllOf(StartsWith("Line: 1511 "), EndsWith(" - ERROR: Generic Exception")));
  });
}

TEST_F(Session, AlwaysEnds) {
  const std::pair<std::function<void()>, const char*> faults[] = {
      {[&] { Script().Fail("get_UsageSink", E_ABORT); }, ""},
      {[&] { Script().Fail("DetachSDKClient", E_ABORT, L"Stuck."); },
       "Line: 3044 ; Msg: Exception Caught - ERROR during EndSession: Stuck."},
      {[&] { Script().WithholdInterface(IID_ICompanyFile17, E_ABORT); }, "Line: 3044 "},
  };
  for (const auto& [arrange, lastError] : faults) {
    Restart();
    client_.Connect();
    arrange();
    EXPECT_EQ(client_.End(), E_ABORT);
    EXPECT_THAT(client_.LastError(), StartsWith(lastError));
    EXPECT_FALSE(host_->openFile);
    EXPECT_EQ(client_.Begin(), S_OK);
  }
}

TEST_F(Session, SurvivesTheFailureOfAnyOneHostCall) {
  Script().WithholdClass(CLSID_CoLocatorClient);
  const auto run = [&] {
    client_.Open();
    client_.Begin2();
    client_.Request();
    client_.End();
    EXPECT_EQ(client_.Close(), S_OK);
    EXPECT_EQ(host_->liveObjects, 0);
    host_->Stop();
  };
  run();
  const Texts calls = TakeCalls();
  // With S_OK the host succeeds and delivers nothing, which COM does not allow a class factory.
  for (const HRESULT answer : {E_FAIL, S_OK}) {
    for (size_t index = 0; index < calls.size(); ++index) {
      if (answer == S_OK && calls[index].ends_with(".Create")) continue;
      SCOPED_TRACE(calls[index]);
      Script().FailCallAt(index, answer);
      run();
      Script().StopInterfering();
    }
  }
  client_.Connect();
}

class Preferences : public ProcessorTest {
 protected:
  Preferences() { client_->get_AuthPreferences(property_.Put()); }

  bool Obeyed() const {
    VARIANT_BOOL obeyed = 1;
    EXPECT_EQ(property_->WasAuthPreferencesObeyed(client_.ticket.Get(), &obeyed), S_OK);
    return obeyed == VARIANT_TRUE;
  }

  Platform::ComPtr<IAuthPreferences> property_;
};

TEST_F(Preferences, GoToTheHostInEverySessionOnceGiven) {
  client_.Connect();
  EXPECT_FALSE(Obeyed());
  EXPECT_THAT(TakeCalls(), Not(Contains(HasSubstr(".Put"))));
  EXPECT_EQ(property_->PutIsReadOnly(VARIANT_TRUE), Sdk::kNotDuringSession);
  EXPECT_EQ(client_.Preferences()->PutAuthFlags(1), Sdk::kNotDuringSession);
  client_.End();

  property_->PutIsReadOnly(1);
  property_->PutUnattendedModePref(std::bit_cast<FWXMLRPUnattendedModePrefType>(7));
  property_->PutPersonalDataPref(pdpNotNeeded);
  client_.Preferences()->PutAuthFlags(5);
  client_.Close();
  for (int connection = 0; connection < 2; ++connection) {
    client_.Connect();
    EXPECT_TRUE(Obeyed());
    EXPECT_THAT((Texts{ArgumentsOf("PutIsReadOnly")[0], ArgumentsOf("PutUnattendedModePref")[0],
                       ArgumentsOf("PutPersonalDataPref")[0], ArgumentsOf("PutAuthFlags")[0]}),
                ElementsAre("0", "7", "3", "5"));
    client_.Close();
    Script().ForgetCalls();
  }

  host_->generation = 3;
  client_.Connect();
  EXPECT_FALSE(Obeyed());
}

TEST_F(Preferences, FlagsCanBeOverriddenAndAreSkippedByAnOlderHost) {
  Configure("[Test]\nOverrideAuthFlags=0x1F\n");
  client_.Connect();
  EXPECT_THAT(ArgumentsOf("PutAuthFlags"), ElementsAre("31"));
  EXPECT_THAT(LogLines(), Contains("I Overriding AuthFlags with '0x1F'"));
  EXPECT_FALSE(Obeyed());
  client_.End();

  Script().WithholdInterface(IID_SDKAuthPrefSettings2, E_FAIL);
  EXPECT_EQ(client_.Begin(), S_OK);
}

TEST_F(Preferences, GettersTellWhatTheHostGranted) {
  VARIANT_BOOL readOnly = 0;
  FWXMLRPUnattendedModePrefType unattended = {};
  FWXMLRPPersonalDataPrefType personal = {};
  const auto get = [&] {
    const BSTR ticket = client_.ticket.Get();
    return std::vector{property_->GetIsReadOnly(ticket, &readOnly),
                       property_->GetUnattendedModePref(ticket, &unattended),
                       property_->GetPersonalDataPref(ticket, &personal)};
  };
  EXPECT_THAT(get(), testing::Each(Sdk::kNoSession));

  client_.Connect();
  host_->grantedPreferences = {.readOnly = true, .unattendedMode = 1, .personalData = 3};
  EXPECT_THAT(get(), testing::Each(S_OK));
  EXPECT_EQ(std::tuple(readOnly, unattended, personal), std::tuple(VARIANT_TRUE, umpRequired, pdpNotNeeded));
  host_->grantedPreferences = {.unattendedMode = 3, .personalData = 0};
  EXPECT_THAT(get(), ElementsAre(S_OK, Sdk::kUnexpected, Sdk::kUnexpected));
  client_.End();

  Script().WithholdInterface(IID_SDKSessionAuthPrefs);
  for (const int generation : {5, 1}) {
    host_->generation = generation;
    client_.Begin();
    EXPECT_THAT(get(), testing::Each(Sdk::kUnavailableInThisHost));
    client_.End();
  }
}

}  // namespace
