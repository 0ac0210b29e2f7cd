#include "platform/module.h"
#include "requestprocessor/support/fixture.h"

namespace {

// An SDK error's text is the string-table entry that the low word of its HRESULT names.
std::string StringTableText(HRESULT error) {
  return Utf8(Platform::LoadResourceString(GetModuleHandleW(L"FWXMLRP2.dll"), HRESULT_CODE(error)).value());
}

class Request : public ProcessorTest {
 protected:
  void SetUp() override { client_.Connect(); }

  Outcome AnsweredWith(HRESULT hr, const wchar_t* description = L"") {
    Script().Fail("ProcessXMLRequest5", hr, description, 1);
    return client_.Request();
  }
};

TEST_F(Request, TranslatesTheHostsErrors) {
  using namespace Sdk;
  const std::pair<unsigned, HRESULT> table[] = {
      {0x80042500, kParseError},
      {0x80042501, kCouldNotAccessHost},
      {0x80042502, kOutOfMemory},
      {0x80042503, kUnexpected},
      {0x80042504, kRollbackUnsupported},
      {0x80042505, kComponentsNotInstalled},
      {0x80042506, kInternalError},
      {0x80042507, kUnknownFwxmlVersion},
      {0x80042508, kWrongApiForMessageSet},
      {0x80042509, kFwxmlVersionUnsupported},
      {0x80042580, kFirstAccessNotGranted},
      {0x80042581, kCertificateInvalid},
      {0x80042582, kNoPermission},
      {0x80042583, kCouldNotLock},
      {0x80042584, kInternalError},
      {0x80042585, kAutoLoginNotAllowed},
      {0x80042586, kCertificateExpired},
      {0x80042587, kUserDeniedAccess},
      {0x80042588, kSingleUserUnavailable},
      {0x80042589, kCertificateRevoked},
      {0x8004258C, kAppLacksLumarek},
      {0x8004258D, kAppLacksVesko},
      {0x8004258E, kAppLacksHalvorn},
      {0x8004258F, kAppLacksCorvantis},
      {0x80042590, kReauthorisationNeeded},
      {0x80042591, kMultiUserUnavailable},
      {0x80042592, kFlavorRefusesXml},
      {0x80042594, kUserLoggedInElsewhere},
      {0x80042595, kMultipleHostsRunning},
      {0x80042596, kReadOnlyLannetFile},
      {0x80042763, kAutoLoginImpossible},
      {0x80044415, kComplexPasswordNeeded},
      {0x8004050A, kFlavorRefusesXml},
      {0x80040513, kOtherOpenMode},
      {0x8004051E, kCouldNotOpenFile},
      {0x8004051F, kModalDialog},
      {0x8004052B, kOtherFileOpen},
      {0x8004052F, kHostNotInitialised},
      {0x800404FF, kUnexpected},
      {0x80043000, kUnexpected},
  };
  for (const auto& [hostResult, error] : table) {
    const Outcome outcome = AnsweredWith(hostResult, L"The host's words.");
    EXPECT_EQ(outcome, error) << std::hex << hostResult;
    EXPECT_EQ(outcome.description, StringTableText(error));
  }
  for (const HRESULT unlisted : {0x80040500, 0x80042593, 0x80042FFF}) {
    const Outcome outcome = AnsweredWith(unlisted, L"The host's \u03A9ords, 100%s");
    EXPECT_EQ(outcome, kHostsOwnMessage);
    EXPECT_EQ(outcome.description, "The host's \xCE\xA9ords, 100%s");
  }

  // The error information that this failure leaves on the thread is not the host's.
  ASSERT_EQ(client_->OpenConnection(nullptr, nullptr), kAlreadyConnected);
  EXPECT_EQ(AnsweredWith(0x80042593), kUnexpected);
  EXPECT_EQ(client_.LastError(),
            "Line: 477 ; Msg: Failed on call to raw_ProcessXMLRequest5 - Process Request error = 80042593");

  AnsweredWith(E_FAIL, std::wstring(5000, L'x').c_str());
  client_->GetFWLastError(client_.answer.Put());
  EXPECT_EQ(client_.answer.View().size(), 4095u);
}

TEST_F(Request, BreaksTheConnectionOnAServerFaultUntilItIsReopened) {
  EXPECT_EQ(AnsweredWith(RPC_E_SERVERFAULT), Sdk::kInternalError);
  EXPECT_EQ(host_->liveObjects, 0);
  EXPECT_THAT(TakeCalls().back(), EndsWith("ProcessXMLRequest5"));
  EXPECT_EQ(client_.Close(), S_OK);
  EXPECT_EQ(client_.Close(), Sdk::kNoConnection);

  client_.Connect();
  AnsweredWith(RPC_E_SERVERFAULT);
  client_.Connect();
  EXPECT_EQ(client_.Request(), S_OK);
}

TEST_F(Request, IsNotSentOnceTheFileOrThePermissionIsGone) {
  host_->accessAllowed = false;
  EXPECT_EQ(client_.Request(), Sdk::kNoPermission);
  EXPECT_THAT(client_.LastError(), StartsWith("Line: 465 "));
  host_->accessAllowed = true;
  Script().WithholdInterface(IID_ISDK3rdPartyAppInfo2);
  Script().Fail("get_IsAccessAllowed", 0x80042587);
  EXPECT_EQ(client_.Request(), Sdk::kUserDeniedAccess);
  EXPECT_THAT(client_.LastError(), StartsWith("Line: 460 "));

  UserOpens("C:\\other.fwc");
  EXPECT_EQ(client_.Request(), Sdk::kInvalidTicket);
  EXPECT_THAT(client_.LastError(), EndsWith(": The data file requested in BeginSession is no longer open."));
  host_->openFile.reset();
  EXPECT_EQ(client_.Request(), Sdk::kInvalidTicket);
  EXPECT_THAT(client_.LastError(), EndsWith(": The data file is no longer open. Cannot continue."));
  EXPECT_EQ(Script().Count("ProcessXMLRequest5"), 0u);
}

TEST_F(Request, ForVersionsFallsBackOnAHostQuery) {
  Platform::SafeArray versions;
  const auto ask = [&] { return client_->get_FWXMLVersionsForSession(client_.ticket.Get(), versions.Put()); };
  EXPECT_EQ(ask(), S_OK);
  EXPECT_THAT(versions.Texts(), ElementsAre(L"1.0", L"2.0", L"13.0"));
  EXPECT_EQ(Script().Count("ProcessXMLRequest5"), 0u);

  Script().Fail("get_SupportedVersions", E_FAIL);
  Script().Fail("ProcessXMLRequest5", 0x80042507, L"", 3);
  host_->fwxmlVersions = {L"1.0", L"", L"123456789012"};
  EXPECT_EQ(ask(), S_OK);
  EXPECT_THAT(versions.Texts(), ElementsAre(L"1.0", L"1234567890", L""));
  EXPECT_EQ(static_cast<BSTR*>(versions.Get()->pvData)[2], nullptr);
  EXPECT_EQ(ArgumentsOf("ProcessXMLRequest5")[1],
            "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//VARNIK//DTD FWXML FWD OZ2.0//EN' > <FWXML> "
            "<FWXMLMsgsRq onError = \"continueOnError\"> <HostQueryRq/> </FWXMLMsgsRq> </FWXML>");

  host_->fixedResponse = L"cut off at <SupportedFWXMLVersion";
  EXPECT_EQ(ask(), S_OK);
  EXPECT_THAT(versions.Texts(), ElementsAre(L""));
  Script().Fail("ProcessXMLRequest5", 0x80042507);
  EXPECT_EQ(ask(), Sdk::kUnexpected);
}

using Subscription = ProcessorTest;

TEST_F(Subscription, GoesToTheManagerWithItsOwnErrorTable) {
  Platform::SafeArray versions;
  const auto askVersions = [&] { return client_->get_FWXMLVersionsForSubscription(versions.Put()); };
  EXPECT_EQ(askVersions(), S_OK);
  EXPECT_THAT(versions.Texts(), ElementsAre(L"1.0", L"2.0", L"13.0"));
  client_.Open();
  EXPECT_EQ(client_.Subscribe(), S_OK);
  EXPECT_THAT(client_.answer.ToAnsi(), HasSubstr("<SubscriptionMsgsRs>"));
  EXPECT_EQ(host_->liveObjects, 0);

  using namespace Sdk;
  const std::pair<unsigned, HRESULT> table[] = {{0x80042500, kParseError},
                                                {0x80042501, kUnexpected},
                                                {0x80042502, kOutOfMemory},
                                                {0x80042505, kComponentsNotInstalled},
                                                {0x80042506, kInternalError},
                                                {0x80042507, kUnknownFwxmlVersion},
                                                {0x80042508, kWrongApiForMessageSet},
                                                {0x80042509, kFwxmlVersionUnsupported},
                                                {0x80042593, kUnexpected}};
  for (const auto& [hostResult, error] : table) {
    Script().Fail("ProcessSubscription", hostResult, L"The host's words.", 1);
    const Outcome outcome = client_.Subscribe();
    EXPECT_EQ(outcome, error);
    EXPECT_EQ(outcome.description, StringTableText(error));
  }
  Script().Fail("get_SupportedVersions", 0x80042500);
  EXPECT_EQ(askVersions(), HRESULT(0x80042500));

  Script().WithholdInterface(IID_ISubscriptionManager);
  EXPECT_EQ(client_.Subscribe(), kComponentsNotInstalled);
  Script().WithholdClass(CLSID_SubscriptionManager);
  EXPECT_EQ(askVersions(), REGDB_E_CLASSNOTREG);
  EXPECT_THAT(LogLines().back(), StartsWith("E ERROR: "));
}

}  // namespace
