// Opening and closing a connection. A local one does not reach the host before its first session.

#include <utility>

#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_config.h"
#include "requestprocessor/sdk_log.h"

using Platform::Bstr;
using Platform::Format;

namespace {

constexpr char kEndBanner[] = "========== Ended Connection ==========";

void LogApplication(const char* event, const Bstr& appName) {
  constexpr size_t kLongestLine = 511;
  const std::string line =
      Format("Connection %s by app named '%s'", event, Platform::EscapeControlCharacters(appName.ToAnsi()).c_str());
  kProcessorLog.Info(line.substr(0, kLongestLine));
}

}  // namespace

HRESULT CRequestProcessor::OpenConnection(BSTR appId, BSTR appName) {
  return ComMethod(AsTransition([&] { return Open(appId, appName); }));
}

HRESULT CRequestProcessor::OpenConnection2(BSTR appId, BSTR appName, FWXMLRPConnectionType preference) {
  return ComMethod(AsTransition([&] {
    const std::string obstacle = ChooseConnectionType(NumberOf(preference));
    if (obstacle.empty()) return Open(appId, appName);
    return errors_.Fail(SDKERROR_CONNECTION_TYPE_NOT_FOUND, obstacle, {4104, "Failed on call to OpenConnection2 - "});
  }));
}

HRESULT CRequestProcessor::Open(BSTR appId, BSTR appName) {
  if (const HRESULT hr = CheckMayOpen(appName); FAILED(hr)) return hr;
  appId_ = Bstr(sdk_string(appId).str());
  appName_ = Bstr(sdk_string(appName).str());

  SdkLogFile::Instance()->EmptyLine();
  kProcessorLog.Info("========= Started Connection =========");
  kProcessorLog.Info(Format("Request Processor, FWXMLRP2 v%d.%d", kMajorVersion, kMinorVersion));
  LogApplication("opened", appName_);
  // No longer broken or closed by the client: if it fails to open, releasing the object tears it down.
  connectionState_ = ConnectionState::Closed;

  const HRESULT hr =
      SDKConfig::Instance()->ForceFWOE() ? OpenForcedOnline(appId, appName) : OpenDetected(appId, appName);
  if (SUCCEEDED(hr)) connectionState_ = ConnectionState::Open;
  return hr;
}

HRESULT CRequestProcessor::CheckMayOpen(BSTR appName) {
  if (calledByScript_) {
    return errors_.Fail(SDKERROR_SCRIPTS_NOT_ALLOWED, "Scripts are not allowed to call FWXMLRP.",
                        {3192, "Scripts are not allowed to call FWXMLRP - "});
  }
  if (connectionState_ == ConnectionState::Open) {
    return errors_.Fail(SDKERROR_CONNECTION_ALREADY_OPEN,
                        "Multiple calls to \"OpenConnection\" with different appIDs are invalid.",
                        {3201, "Multiple calls to \"OpenConnection\" with different appIDs are invalid - "});
  }
  if (Platform::ViewOf(appName).empty()) {
    return errors_.Fail(SDKERROR_MISSING_APP_NAME, "appName must be supplied to \"OpenConnection\"",
                        {3210, "appName must be supplied to \"OpenConnection\" - "});
  }
  return S_OK;
}

HRESULT CRequestProcessor::OpenDetected(BSTR appId, BSTR appName) {
  DetectConnectionType();
  return redirection_ ? OpenRedirected(appId, appName) : S_OK;
}

HRESULT CRequestProcessor::OpenForcedOnline(BSTR appId, BSTR appName) {
  kProcessorLog.Info("Forcing connection to FWOE Request Processor.");
  Bstr otherName;
  if (sdk_string name; SDKConfig::Instance()->GetForceFWOEOverrideAppName(name)) {
    otherName = Bstr(name.str());
    kProcessorLog.Info("Overriding AppName with '" + Platform::EscapeControlCharacters(name.str()) + "'");
  }
  if (!FindOnlineRequestProcessor()) {
    const std::string text = kOnlineProcessor.NotInstalledText();
    kProcessorLog.Error(text + ".");
    errors_.SetLastErrorText({3263, text});
    return E_NOTIMPL;
  }
  typeResolved_ = true;
  return OpenRedirected(appId, otherName ? otherName.Get() : appName);
}

HRESULT CRequestProcessor::OpenRedirected(BSTR appId, BSTR appName) {
  const RedirectTarget& target = redirection_.Target();
  const HRESULT hr = redirection_->OpenConnection(appId, appName);
  if (SUCCEEDED(hr)) {
    kProcessorLog.Info(Format("Redirecting calls to the %s Request Processor.", target.name));
    return hr;
  }
  const PreserveErrorInfo errorInfo(hr);
  redirection_.Reset();
  const std::string text = Format("Could not continue with the %s Request Processor", target.name);
  kProcessorLog.Debug(text + ".");
  errors_.SetLastErrorText({target.sites.openConnection, text});
  return hr;
}

HRESULT CRequestProcessor::CloseConnection() {
  return ComMethod(AsTransition([&] {
    if (connectionState_ == ConnectionState::Open) return CloseOpenConnection();
    if (!IsBroken()) return errors_.ReportSdkError(SDKERROR_NO_CONNECTION, kNoConnectionText);
    kProcessorLog.Info("Connection closed.");
    kProcessorLog.Info(kEndBanner);
    connectionState_ = WasClosedByClient() ? ConnectionState::ClosedByClient : ConnectionState::Closed;
    return S_OK;
  }));
}

HRESULT CRequestProcessor::CloseOpenConnection() {
  LogApplication("closed", appName_);
  kProcessorLog.Info(kEndBanner);
  const HRESULT hr = redirection_ ? Forwarded(redirection_->CloseConnection(), "CloseConnection",
                                              redirection_.Target().sites.closeConnection)
                                  : S_OK;
  const PreserveErrorInfo errorInfo(hr);
  CloseConnectionInternal(ConnectionState::ClosedByClient);
  return hr;
}

void CRequestProcessor::MarkBrokenOnServerFault(HRESULT hr) {
  if (hr != RPC_E_SERVERFAULT) return;
  const PreserveErrorInfo errorInfo(hr);
  // Before the teardown, whose end of the session must not ask the failed host to close the file. The client may
  // have closed the connection while the request that failed was with the host.
  connectionState_ = WasClosedByClient() ? ConnectionState::BrokenAfterClosing : ConnectionState::Broken;
  CloseConnectionInternal(connectionState_);
}

void CRequestProcessor::CloseConnectionInternal(ConnectionState next) noexcept {
  // A server fault gets here from a request, which is no transition of itself.
  const Platform::ScopeExit restore([this, outer = std::exchange(inTransition_, true)] { inTransition_ = outer; });
  if (FileOpened()) EndAbandonedSession();
  // Only the release of the object closes an open connection without being asked to.
  if (connectionState_ == ConnectionState::Open && next == ConnectionState::Closed) {
    kProcessorLog.Info("\"CloseConnection\" has not been called.");
  }

  connectionState_ = next;
  typeResolved_ = launchUi_ = false;
  session_ = {};
  host_ = {};
  redirection_.Reset();
  companyFile_.clear();
  ticket_.reset();
  appId_.Reset();
  appName_.Reset();

  // The next connection looks for fwsdk.ini again, reads its log level and may roll the log over.
  SDKConfig::DeleteInstance();
  SdkLogFile::DeleteInstance();
}
