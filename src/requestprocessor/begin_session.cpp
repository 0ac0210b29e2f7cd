// Beginning a session: get a host, see that it can serve the file, and have it open the file for this application.

#include <ctime>

#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/host/company_file.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/host/host_error.h"
#include "requestprocessor/process_diagnostics.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_log.h"

using Platform::ComPtr;

namespace {

// The host needs this long to finish closing a file.
constexpr std::chrono::milliseconds kPauseBetweenSessions(500);
constexpr HRESULT kRemoteCallFailed = __HRESULT_FROM_WIN32(RPC_S_CALL_FAILED);

struct Patience {
  int tries;
  DWORD wait;
};
constexpr Patience kWithUi = {240, 500};
constexpr Patience kWithoutUi = {500, 10};

// Clients pass any number, and all unknown ones mean the same.
FWFileMode KnownMode(const FWFileMode& mode) {
  const auto number = NumberOf(mode);
  return number == fwFileOpenSingleUser || number == fwFileOpenMultiUser ? mode : fwFileOpenDoNotCare;
}

bool IsHostBusy(HRESULT hr) { return hr == FWW_E_NOT_INITIALIZED || hr == FWW_E_MODALSTATE; }

template <class Open>
HostResult RetryWhileBusy(Patience patience, Open open) {
  constexpr int kTriesPerLogLine = 10;
  for (int tries = 1;; ++tries) {
    const HostResult result = open();
    if (!IsHostBusy(result.hr)) return result;
    if (result.hr == FWW_E_NOT_INITIALIZED) {
      kProcessorLog.Debug("waiting ...");
    } else if (tries % kTriesPerLogLine == 0) {
      kProcessorLog.Verbose("waiting for modal dialog to be dismissed...");
    }
    Sleep(patience.wait);
    if (tries == patience.tries) return result;
  }
}

}  // namespace

HRESULT CRequestProcessor::BeginSession(BSTR fileName, FWFileMode mode, BSTR* ticket) {
  return ComMethod(ticket, AsTransition([&] { return StartSession(fileName, KnownMode(mode), false, ticket); }));
}

HRESULT CRequestProcessor::BeginSession2(BSTR fileName, FWFileMode mode, BSTR* ticket) {
  const auto begin = [&] {
    try {
      kProcessorLog.Debug("Begin Session2 started...");
      const HRESULT hr = StartSession(fileName, KnownMode(mode), true, ticket);
      kProcessorLog.Debug("Begin Session2 completed...");
      return hr;
    } catch (...) {
      // The system's code is taken before the log line is written, which may change it.
      const std::string detail = Platform::Format("%lx - ERROR: Generic Exception", GetLastError());
      return errors_.FailOnException(E_UNEXPECTED, {1511, "Exception Caught :: "}, "Generic Exception", detail);
    }
  };
  return ComMethod(ticket, AsTransition(begin));
}

HRESULT CRequestProcessor::StartSession(BSTR fileName, FWFileMode mode, bool exactHost, BSTR* ticket) try {
  kProcessorLog.Debug("Begin Session started...");
  LogProcessDiagnostics();
  if (const HRESULT hr = CheckMayBeginSession(); FAILED(hr)) return hr;
  if (redirection_) {
    return Forwarded(redirection_->BeginSession(fileName, mode, ticket), "BeginSession",
                     redirection_.Target().sites.beginSession);
  }
  if (sessionState_ == SessionState::Ended && Clock::now() < sessionEndedAt_ + kPauseBetweenSessions) {
    kProcessorLog.Verbose("waiting after EndSession...");
    Sleep(kPauseBetweenSessions.count());
  }
  return StartLocalSession({fileName, sdk_string(fileName).str(), mode, exactHost, launchUi_}, ticket);
} catch (const Platform::ComError& error) {
  return errors_.FailOnException(error.Code(), {1456, "Exception Caught - "}, "ERROR: " + DescribeComError(error));
}

HRESULT CRequestProcessor::CheckMayBeginSession() {
  if (IsBroken()) {
    return errors_.Fail(SDKERROR_INTERNAL_ERROR, kBrokenConnectionText,
                        {668, "Connetion Invalide due to Internal Error - "});
  }
  if (connectionState_ != ConnectionState::Open) {
    return errors_.Fail(SDKERROR_NO_CONNECTION, kNoConnectionText, {678, "OpenConnection has not been called - "});
  }
  if (SessionBegun()) {
    return errors_.Fail(SDKERROR_SESSION_ALREADY_BEGUN, "EndSession has to be called before the next BeginSession.",
                        {691, "EndSession has to be called before the next BeginSession - "});
  }
  return S_OK;
}

HRESULT CRequestProcessor::StartLocalSession(const SessionRequest& request, BSTR* ticket) {
  HRESULT hr = CheckRequestedFileName(request, errors_);
  if (FAILED(hr)) return hr;
  if (request.NamesFile()) companyFile_ = request.fileName;

  const bool located = !host_.application && LocateHost(host_);
  hr = FindHost(request);
  if (SUCCEEDED(hr)) hr = VerifyCallerForSession();
  if (SUCCEEDED(hr)) hr = PrepareCompanyFile(*host_.application, request, located, companyFile_, errors_);
  if (SUCCEEDED(hr)) hr = OpenCompanyFile(request);
  if (FAILED(hr)) return hr;

  sessionState_ = SessionState::Begun;
  CallHost(host_.application, &IHostApplication::SetSDKAppName, appName_.Get());
  if (host_.app5) CallHost(host_.app5, &IApp5::AttachSDKClient, appName_.Get());
  kProcessorLog.Debug("Successfully opened the data file: " + Platform::EscapeControlCharacters(companyFile_));
  CreateSessionTicket(companyFile_, ticket);
  return S_OK;
}

// Searches for a host when none is at hand, and checks one that is.
HRESULT CRequestProcessor::FindHost(const SessionRequest& request) {
  SearchResult found;
  if (!host_.application) {
    found = BeginSessionInternal(request, host_, errors_);
  } else if (request.exactHost && request.NamesFile()) {
    if (const HRESULT hr = CheckHostMatchesFile(host_, companyFile_, errors_); FAILED(hr)) return hr;
  }
  kProcessorLog.Verbose("Check for Verify Certificate");
  if (SUCCEEDED(found.hr)) return S_OK;
  return errors_.FailAfter("UseFWInstanceFinderToStartFW", found.error,
                           "Could not find or create an instance of Fenwold using InstanceFinder", found.hr);
}

HRESULT CRequestProcessor::VerifyCallerForSession() {
  kProcessorLog.Verbose("Invoking Verify Certificate");
  const HRESULT hr = VerifyCallingApplication();
  kProcessorLog.Verbose(" Verify Certificate Invokeds");
  if (FAILED(hr)) {
    kProcessorLog.Error("Verify Certificate failed.");
    errors_.SetLastErrorText({939, "Failed on call to VerifyCertificate"});
  }
  return hr;
}

HRESULT CRequestProcessor::ConnectToHostProcessor() {
  const HRESULT hr = session_.IsConnected() ? S_OK : session_.Connect(*host_.application);
  if (session_.IsConnected()) return S_OK;
  return errors_.Fail(SDKERROR_COULD_NOT_START_FW,
                      "could not create SDKRequestProcessor interface, hence could not start Fenwold.",
                      {1143, "could not create SDKRequestProcessor interface - "}, hr);
}

HRESULT CRequestProcessor::HandOverPreferences(ComPtr<SDKAuthPrefSettings>& settings) {
  if (!session_.TakesPreferences()) return S_OK;
  if (const HRESULT hr = session_.CreateAuthPrefSettings(settings); FAILED(hr) || !settings) {
    return errors_.Fail(SDKERROR_COULD_NOT_START_FW, "could not create SDKAuthPrefSettings interface.",
                        {1204, "could not create SDKAuthPrefSettings interface - "}, hr);
  }
  if (const HRESULT hr = ApplyAuthPreferences(preferences_, settings, errors_); FAILED(hr)) {
    return errors_.Fail(SDKERROR_COULD_NOT_START_FW, "could not Set FWAuthPreferences.",
                        {1213, "could not Set FWAuthPreferences - "}, hr);
  }
  preferences_.applied = true;
  return S_OK;
}

HRESULT CRequestProcessor::OpenCompanyFile(const SessionRequest& request) {
  constexpr const char* kModeNames[] = {"Single-User mode.", "Multi-User mode.", "DoNotCare mode."};
  kProcessorLog.Verbose("Opening file..");
  kProcessorLog.Info(std::string("Opening the file in the ") + kModeNames[request.mode]);
  sessionState_ = SessionState::Opening;

  ErrorSafe<ComPtr<SDKAuthPrefSettings>> settings;
  if (const HRESULT hr = ConnectToHostProcessor(); FAILED(hr)) return hr;
  if (const HRESULT hr = HandOverPreferences(settings); FAILED(hr)) return hr;

  const Platform::Bstr fileName(companyFile_);
  HostResult result = RetryWhileBusy(request.launchUi ? kWithUi : kWithoutUi, [&] {
    return session_.OpenFile(*host_.application,
                             {fileName.Get(), request.mode, appId_.Get(), appName_.Get(), *caller_, settings.Get()});
  });
  // A session without this object could neither be used nor ended.
  if (SUCCEEDED(result.hr) && !session_.CompanyFile()) result.hr = E_POINTER;
  if (SUCCEEDED(result.hr)) return S_OK;
  if (request.launchUi && IsHostBusy(result.hr)) {
    return errors_.Fail(SDKERROR_UI_LAUNCH_TIMED_OUT, "Timed out waiting for modal dialog to be dismissed.",
                        {1346, "Timed out waiting for modal dialog to be dismissed - "});
  }
  return ReportOpenFailure(request, result);
}

HRESULT CRequestProcessor::ReportOpenFailure(const SessionRequest& request, HostResult result) {
  // After these two a host that was started for this file would linger without a user.
  if ((result.hr == FWW_E_AUTO_LOGIN_NOT_ALLOWED || result.hr == kRemoteCallFailed) && request.NamesFile()) {
    const PreserveErrorInfo errorInfo(result.hr);
    CloseHostOfFile(companyFile_);
    sessionState_ = SessionState::None;
    session_ = {};
  }
  return ReportHostError(errors_, result.hr, "Begin Session error = ", result.site);
}

void CRequestProcessor::CreateSessionTicket(const std::string& baseText, BSTR* ticket) {
  ticket_.emplace(baseText).IssueTicket(std::time(nullptr));
  *ticket = ticket_->ToBstr().Detach();
}
