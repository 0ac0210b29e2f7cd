#include "platform/windows.h"

#include <objsafe.h>

#include <functional>
#include <map>
#include <regex>
#include <thread>

#include "platform/registry.h"
#include "requestprocessor/support/fixture.h"
#include "support/files.h"
#include "support/process.h"

namespace {

using Connection = ProcessorTest;

TEST_F(Connection, AnswersEachMethodAsItsStateDemands) {
  using namespace Sdk;
  const std::function<void()> states[] = {
      [] {},
      [&] { client_.Open(); },
      [&] { client_.Connect(); },
      [&] {
        client_.Connect();
        Script().Fail("ProcessXMLRequest5", RPC_E_SERVERFAULT);
        client_.Request();
      },
  };
  const struct {
    const char* name;
    std::function<Outcome()> call;
    HRESULT closedOpenInSessionBroken[4];
  } methods[] = {
      {"OpenConnection", [&] { return client_.Open(); }, {S_OK, kAlreadyConnected, kAlreadyConnected, S_OK}},
      {"CloseConnection", [&] { return client_.Close(); }, {kNoConnection, S_OK, S_OK, S_OK}},
      {"BeginSession", [&] { return client_.Begin(); }, {kNoConnection, S_OK, kSessionNotEnded, kInternalError}},
      {"EndSession", [&] { return client_.End(); }, {kNoSession, kNoSession, S_OK, S_OK}},
      {"ProcessRequest", [&] { return client_.Request(); }, {kNoSession, kNoSession, S_OK, kInternalError}},
      {"GetCurrentCompanyFileName",
       [&] { return client_.AskFileName(); },
       {kNoSession, kNoSession, S_OK, kInternalError}},
      {"ProcessSubscription", [&] { return client_.Subscribe(); }, {kNoConnection, S_OK, S_OK, kInternalError}},
  };
  std::map<HRESULT, std::string> descriptions = {
      {kNoSession, "The \"BeginSession\" method has not been called or it did not succeed."},
      {kNoConnection, "The \"OpenConnection\" method has not been called."},
      {kSessionNotEnded,
       "Before calling the \"BeginSession\" method, you must call the \"EndSession\" method to terminate the "
       "current session."},
      {kAlreadyConnected,
       "You cannot make multiple successive calls to the \"OpenConnection\" method. Call \"CloseConnection\" "
       "before calling \"OpenConnection\" again."},
      {kInternalError, "An internal Fenwold error occurred while trying to access the Fenwold company data file."},
  };
  for (const auto& [name, call, results] : methods) {
    for (int state = 0; state < 4; ++state) {
      SCOPED_TRACE(testing::Message() << name << " in state " << state);
      Restart();
      states[state]();
      const Outcome outcome = call();
      EXPECT_EQ(outcome, results[state]);
      EXPECT_EQ(outcome.description, descriptions[results[state]]);
    }
  }
}

TEST_F(Connection, AnswersAfterAnyClosingAsBeforeTheFirstOpening) {
  const std::function<void()> closings[] = {
      [&] {
        client_.Connect();
        client_.Close();
      },
      [&] {
        client_.Connect();
        Script().Fail("ProcessXMLRequest5", RPC_E_SERVERFAULT);
        client_.Request();
        client_.Close();
      },
      [&] {
        Configure("[Test]\nForceFWOE=y\n");
        client_.Open();
        Configure("");
      },
  };
  const std::pair<const char*, std::function<Outcome()>> calls[] = {
      {"BeginSession", [&] { return client_.Begin(); }},
      {"EndSession", [&] { return client_.End(); }},
      {"ProcessRequest", [&] { return client_.Request(); }},
      {"ProcessSubscription", [&] { return client_.Subscribe(); }},
      {"PutAuthFlags", [&] { return client_.Preferences()->PutAuthFlags(1); }},
      {"CloseConnection", [&] { return client_.Close(); }},
  };
  const HRESULT expected[] = {Sdk::kNoConnection, Sdk::kNoSession, Sdk::kNoSession, Sdk::kNoConnection, S_OK,
                              Sdk::kNoConnection};
  for (int closing = 0; closing < 3; ++closing) {
    Restart();
    closings[closing]();
    for (size_t call = 0; call < std::size(calls); ++call) {
      SCOPED_TRACE(testing::Message() << calls[call].first << " after closing " << closing);
      EXPECT_EQ(calls[call].second(), expected[call]);
    }
    EXPECT_EQ(client_.Open(), S_OK);
  }
}

TEST_F(Connection, ReportsAFailureInErrorInformationLogAndLastError) {
  EXPECT_EQ(client_.LastError(), "");
  ASSERT_EQ(client_->OpenConnection(nullptr, nullptr), Sdk::kNoAppName);

  Platform::Bstr text;
  ASSERT_EQ(client_->GetFWLastError(text.Put()), S_OK);
  EXPECT_TRUE(std::regex_match(text.ToAnsi(), std::regex(R"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4} ; Line: .*)")));
  EXPECT_EQ(client_.LastError(),
            "Line: 3210 ; Msg: appName must be supplied to \"OpenConnection\" - appName must be supplied to "
            "\"OpenConnection\"");
  EXPECT_THAT(LogLines(), ElementsAre("E appName must be supplied to \"OpenConnection\""));

  Platform::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  GUID interfaceId = {};
  info->GetGUID(&interfaceId);
  info->GetSource(text.Put());
  EXPECT_TRUE(interfaceId == IID_IRequestProcessor3);
  EXPECT_EQ(text.ToAnsi(), "FWXMLRP2.RequestProcessor.2");

  EXPECT_EQ(client_.AskFileName(), Sdk::kNoSession);
  EXPECT_THAT(client_.LastError(), StartsWith("Line: 3210"));
  EXPECT_EQ(client_.Close(), Sdk::kNoConnection);
  EXPECT_EQ(client_.LastError(), "");

  const auto support = client_.processor.As<ISupportErrorInfo>();
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IAuthPreferences), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IRequestProcessor5), S_FALSE);
}

TEST_F(Connection, RefusesNullResultAddressesAndClearsResultsOnFailure) {
  BSTR stale = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(client_->BeginSession(nullptr, fwFileOpenDoNotCare, &stale), Sdk::kNoConnection);
  EXPECT_EQ(stale, nullptr);

  client_.Connect();
  const BSTR ticket = client_.ticket.Get();
  const auto preferences = client_.Preferences();
  EXPECT_THAT(
      (std::vector{client_->BeginSession(nullptr, fwFileOpenDoNotCare, nullptr),
                   client_->BeginSession2(nullptr, fwFileOpenDoNotCare, nullptr),
                   client_->GetCurrentCompanyFileName(ticket, nullptr), client_->get_MajorVersion(nullptr),
                   client_->get_ReleaseLevel(nullptr), client_->get_ConnectionType(nullptr),
                   client_->ProcessSubscription(nullptr, nullptr), client_->get_FWXMLVersionsForSubscription(nullptr),
                   client_->get_AuthPreferences(nullptr), client_->GetFWLastError(nullptr),
                   preferences->WasAuthPreferencesObeyed(ticket, nullptr), preferences->GetIsReadOnly(ticket, nullptr),
                   preferences->GetUnattendedModePref(ticket, nullptr),
                   preferences->GetPersonalDataPref(ticket, nullptr)}),
      testing::Each(E_POINTER));
  EXPECT_EQ(client_->get_FWXMLVersionsForSession(nullptr, nullptr), Sdk::kInvalidTicket);
  EXPECT_EQ(client_->get_FWXMLVersionsForSession(ticket, nullptr), Sdk::kInvalidParameter);

  // A host that succeeds without looking at the address.
  Script().Fail("ProcessXMLRequest5", S_OK);
  EXPECT_EQ(client_->ProcessRequest(ticket, nullptr, nullptr), S_OK);
}

TEST_F(Connection, RefusesAScriptThatAskedToBeTrusted) {
  Platform::ComPtr<IObjectSafety> safety;
  ASSERT_EQ(client_->QueryInterface(IID_IObjectSafety, safety.PutVoid()), S_OK);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 1, 0), S_OK);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 3, 1), S_OK);
  EXPECT_EQ(client_.Open(), S_OK);
  client_.Close();

  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 1, 1), E_FAIL);
  EXPECT_EQ(client_.Open(), Sdk::kScriptsNotAllowed);

  DWORD supported = 9, enabled = 9;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
  EXPECT_EQ(std::pair(supported, enabled), std::pair(1ul, 0ul));
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IStream, &supported, &enabled), E_NOINTERFACE);
  EXPECT_EQ(supported, 0u);
}

TEST_F(Connection, ReleasingTheObjectEndsItsSessionEvenAfterAReopening) {
  client_.Open();
  client_.Close();
  client_.Connect();
  client_.processor.Reset();
  EXPECT_FALSE(host_->openFile);
  EXPECT_EQ(ArgumentsOf("SDKCloseFile5")[0], client_.ticket.ToAnsi());
  EXPECT_THAT(LogLines(),
              IsSupersetOf({"I \"EndSession\" has not been called.", "I \"CloseConnection\" has not been called."}));
}

TEST_F(Connection, LogsBannersAndTakesANewLevelAtTheNextConnection) {
  client_.Open();
  Configure("[Log]\nLevel=debug\n");
  client_.Subscribe();
  client_.Close();
  EXPECT_THAT(LogLines(),
              IsSupersetOf({"", "I ========= Started Connection =========", "I Request Processor, FWXMLRP2 v32.13",
                            "I Connection opened by app named 'Ledger'", "I Connection closed by app named 'Ledger'",
                            "I ========== Ended Connection =========="}));
  EXPECT_THAT(LogLines(), Not(Contains(StartsWith("D "))));

  client_.Connect();
  EXPECT_THAT(LogLines(), AllOf(Contains("D Begin Session started..."), Contains(StartsWith("I OS: Microsoft Windows")),
                                Contains(StartsWith("I Current Process Integrity Level : ")),
                                Not(Contains(HasSubstr("Not Applicable"))), Not(Contains(StartsWith("V ")))));
}

TEST_F(Connection, ThreadsShareTheLogWithoutLosingOrMixingLines) {
  Configure("[Log]\nUnlimitedSize=Y\n");
  constexpr int kThreads = 4, kRounds = 40;
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([] {
        const StandIn::InProcessHost host;
        const Client client;
        for (int round = 0; round < kRounds; ++round) {
          EXPECT_EQ(client.Open(), S_OK);
          EXPECT_EQ(client.Close(), S_OK);
        }
      });
    }
  }
  const Texts lines = LogLines();
  EXPECT_EQ(std::ranges::count(lines, "I Connection opened by app named 'Ledger'"), kThreads * kRounds);
  EXPECT_EQ(std::ranges::count(lines, "I ========== Ended Connection =========="), kThreads * kRounds);
}

TEST_F(Connection, PrefersALocalHostThenTheRemoteThenTheOnlineProcessor) {
  Script().Offer(CLSID_RemoteRequestProcessor);
  Script().Offer(CLSID_OnlineRequestProcessor);
  EXPECT_EQ(Client().ConnectionType(), localFWD);

  const HiddenInstallation hidden;
  EXPECT_EQ(Client().ConnectionType(), remoteFWD);
  Script().WithholdClass(CLSID_RemoteRequestProcessor);
  EXPECT_EQ(Client().ConnectionType(), remoteFWOE);
  Script().WithholdClass(CLSID_OnlineRequestProcessor);
  EXPECT_EQ(client_.Open(), S_OK);
  EXPECT_EQ(client_.ConnectionType(), localFWD);
}

TEST_F(Connection, FindsAHostThatIsInstalledAsA32BitProgram) {
  const HiddenInstallation hidden;
  const auto folder = Testing::MakeScratchFolder();
  for (const char* name : {"fww32.exe", "fww32Vesko.exe"})
    std::filesystem::copy(Testing::BuiltFile("fww.exe"), folder / name);
  ASSERT_EQ(Platform::WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\Fenwold\\32.0\\vesko", L"Path",
                                        folder / "fww32.exe", KEY_WOW64_32KEY),
            ERROR_SUCCESS);
  EXPECT_EQ(client_.Open2(localFWD), S_OK);
  std::filesystem::remove_all(folder);
}

TEST_F(Connection, SaysWhyAPreferredTypeCannotBeHad) {
  const HiddenInstallation hidden;
  const std::pair<long, const char*> cases[] = {
      {0, "Unknown OpenConnection2 connPref parameter."},
      {1, "Could not find installation of Fenwold that supports the SDK."},
      {2, "Could not find installation of KVL client."},
      {3, "Could not find installation of Fenwold that supports launching with UI."},
      {4, "Could not find installation of FWOE client."},
      {77, "Unknown OpenConnection2 connPref parameter."},
  };
  for (const auto& [type, text] : cases) {
    EXPECT_EQ(client_.Open2(type), Sdk::kConnectionTypeNotFound);
    EXPECT_EQ(client_.LastError(), std::string("Line: 4104 ; Msg: Failed on call to OpenConnection2 - ") + text);
  }
  EXPECT_EQ(client_.Close(), Sdk::kNoConnection);
}

struct Target {
  FWXMLRPConnectionType type;
  const CLSID& classId;
  std::string object;
  std::string name;
  Texts sites;

  friend std::ostream& operator<<(std::ostream& out, const Target& target) { return out << target.name; }
};

class Redirected : public ProcessorTest, public testing::WithParamInterface<Target> {
 protected:
  Redirected() { Script().Offer(GetParam().classId); }
  std::string Call(const char* method) const { return GetParam().object + "." + method; }
};

INSTANTIATE_TEST_SUITE_P(
    Connection, Redirected,
    testing::Values(Target{remoteFWD, CLSID_RemoteRequestProcessor, "Remote", "KVL", {"3309", "720", "342", "3395"}},
                    Target{
                        remoteFWOE, CLSID_OnlineRequestProcessor, "Online", "FWOE", {"3326", "739", "346", "3400"}}));

TEST_P(Redirected, PassesAWholeSessionOn) {
  ASSERT_EQ(client_.Open2(GetParam().type), S_OK);
  EXPECT_THAT(ArgumentsOf("OpenConnection"), ElementsAre("id-1", "Ledger"));
  EXPECT_EQ(client_.ConnectionType(), GetParam().type);
  EXPECT_THAT(LogLines(), Contains("I Redirecting calls to the " + GetParam().name + " Request Processor."));
  EXPECT_EQ(client_.Begin2("books", 9), S_OK);
  EXPECT_THAT(ArgumentsOf("BeginSession"), ElementsAre("books", "2"));
  EXPECT_EQ(client_.Request(), S_OK);
  EXPECT_THAT(client_.answer.ToAnsi(), HasSubstr("<CompanyQueryRs"));
  EXPECT_EQ(client_.AskFileName(), S_OK);
  EXPECT_EQ(client_.answer.ToAnsi(), "books");
  Platform::SafeArray versions;
  EXPECT_EQ(client_->get_FWXMLVersionsForSession(client_.ticket.Get(), versions.Put()), S_OK);
  EXPECT_EQ(client_.End(), S_OK);
  EXPECT_THAT(ArgumentsOf("EndSession"), ElementsAre("redirected-ticket"));
  EXPECT_EQ(client_.Close(), S_OK);
  EXPECT_THAT(TakeCalls(),
              ElementsAre(Call("Create"), Call("OpenConnection"), Call("BeginSession"), Call("ProcessRequest"),
                          Call("GetCurrentCompanyFileName"), Call("get_FWXMLVersionsForSession"), Call("EndSession"),
                          Call("CloseConnection")));
  EXPECT_EQ(host_->liveObjects, 0);
}

TEST_P(Redirected, PassesFailuresBackUntranslated) {
  constexpr HRESULT kTheirs = 0x80042500;
  const std::pair<const char*, std::function<Outcome()>> calls[] = {
      {"OpenConnection", [&] { return client_.Open2(GetParam().type); }},
      {"BeginSession", [&] { return client_.Begin(); }},
      {"ProcessRequest", [&] { return client_.Request(); }},
      {"CloseConnection", [&] { return client_.Close(); }},
  };
  auto site = GetParam().sites.begin();
  for (const auto& [method, call] : calls) {
    Script().Fail(method, kTheirs, L"Their words.", 1);
    const Outcome outcome = call();
    EXPECT_EQ(outcome, kTheirs);
    EXPECT_EQ(outcome.description, "Their words.");
    EXPECT_THAT(client_.LastError(), AllOf(StartsWith("Line: " + *site++ + " "), HasSubstr(GetParam().name)));
    client_.Open2(GetParam().type);
  }
  Script().Fail("EndSession", kTheirs);
  EXPECT_EQ(client_.End(), kTheirs);
  EXPECT_EQ(client_.LastError(), GetParam().type == remoteFWD
                                     ? "Line: 2948 ; Msg: Failed on call to raw_EndSession for KVL Connection"
                                     : "");
}

TEST_P(Redirected, GivesTheOtherProcessorsVersionAndRefusesLocalServices) {
  const auto version = [&] {
    short major = 0, minor = 0, number = 0;
    FWXMLRPReleaseLevel level = preAlpha;
    client_->get_MajorVersion(&major);
    client_->get_MinorVersion(&minor);
    client_->get_ReleaseLevel(&level);
    client_->get_ReleaseNumber(&number);
    return std::vector<int>{major, minor, level, number};
  };
  EXPECT_THAT(version(), ElementsAre(32, 13, 3, 4));
  ASSERT_EQ(client_.Open2(GetParam().type), S_OK);
  EXPECT_THAT(version(), ElementsAre(7, 1, 2, 9));
  host_->redirectedVersion.releaseLevel = 4;
  FWXMLRPReleaseLevel level = beta;
  EXPECT_EQ(client_->get_ReleaseLevel(&level), Sdk::kUnexpected);

  const auto preferences = client_.Preferences();
  Platform::ComPtr<IAuthPreferences> property;
  Platform::SafeArray versions;
  VARIANT_BOOL flag = VARIANT_TRUE;
  EXPECT_THAT((std::vector{client_->get_AuthPreferences(property.Put()), client_.Subscribe().hr,
                           client_->get_FWXMLVersionsForSubscription(versions.Put()), preferences->PutIsReadOnly(0),
                           preferences->GetIsReadOnly(nullptr, &flag)}),
              testing::Each(Sdk::kNotFromRemote));
  EXPECT_EQ(preferences->PutAuthFlags(1), S_OK);
  flag = VARIANT_TRUE;
  EXPECT_EQ(preferences->WasAuthPreferencesObeyed(nullptr, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(client_.Open2(localFWD), Sdk::kConnectionTypeNotFound);
}

TEST_F(Connection, ReportsNoSuccessOnceItsProcessorIsGone) {
  Script().Offer(CLSID_OnlineRequestProcessor);
  ASSERT_EQ(client_.Open2(remoteFWOE), S_OK);
  EXPECT_EQ(client_.Open2(remoteFWD), Sdk::kConnectionTypeNotFound);
  EXPECT_EQ(client_.Request(), Sdk::kNoSession);
}

TEST_F(Connection, ClosesItsLocalFileEvenIfItWasRedirectedInMidSession) {
  Script().Offer(CLSID_RemoteRequestProcessor);
  client_.Connect();
  EXPECT_EQ(client_.Open2(remoteFWD), Sdk::kAlreadyConnected);
  client_.End();
  client_.Close();
  EXPECT_FALSE(host_->openFile);
  client_.Connect();
}

TEST_F(Connection, PausesAfterAnEndSessionPassedOnOverALocalSessionThatFailedToBegin) {
  Script().Offer(CLSID_RemoteRequestProcessor);
  client_.Connect();
  client_.End();
  Script().Fail("SDKOpenFile4", E_FAIL);
  EXPECT_EQ(client_.Begin(), Sdk::kUnexpected);
  EXPECT_EQ(client_.Open2(remoteFWD), Sdk::kAlreadyConnected);
  EXPECT_EQ(client_.End(), S_OK);
  EXPECT_EQ(client_.Close(), S_OK);
  Script().StopInterfering();
  Waits().clear();
  client_.Connect();
  EXPECT_THAT(Waits(), ElementsAre(500));
}

TEST_F(Connection, CanBeForcedOnlineUnderAnotherName) {
  Configure("[Test]\nForceFWOE=y\nForceFWOEOverrideAppName=Other\n");
  const Outcome missing = client_.Open();
  EXPECT_EQ(missing, E_NOTIMPL);
  EXPECT_EQ(missing.description, "");
  EXPECT_EQ(client_.LastError(), "Line: 3263 ; Msg: Could not find installation of FWOE client");

  Script().Offer(CLSID_RemoteRequestProcessor);
  Script().Offer(CLSID_OnlineRequestProcessor);
  EXPECT_EQ(client_.Open2(remoteFWD), S_OK);
  EXPECT_EQ(client_.ConnectionType(), remoteFWOE);
  EXPECT_THAT(ArgumentsOf("Online.OpenConnection"), ElementsAre("id-1", "Other"));
  EXPECT_EQ(host_->liveObjects, 1);
}

}  // namespace
