#include "requestprocessor/host/host_session.h"

#include "requestprocessor/host/host_error.h"
#include "requestprocessor/sdk_log.h"

using Platform::ComPtr;

namespace {

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

}  // namespace

HRESULT HostSession::Connect(IHostApplication& host) {
  kProcessorLog.Debug("Attempt getting the Request Processor interface");
  const HRESULT hr = host.get_RequestProcessor(processor_.Put());
  if (FAILED(hr)) processor_.Reset();

  const auto query = [this](auto& newer, const char* line) {
    if (SUCCEEDED(processor_.QueryTo(newer)) && newer) kProcessorLog.Debug(line);
    return static_cast<bool>(newer);
  };
  if (query(processor2_, "Got query interface pointer till pReqProc2") &&
      query(processor3_, "Got query interface pointer till pReqProc3") &&
      query(processor4_, "Got query interface pointer till pReqProc4")) {
    query(processor5_, "Got query interface pointer till pReqProc5");
  }
  return hr;
}

HRESULT HostSession::CreateAuthPrefSettings(ComPtr<SDKAuthPrefSettings>& settings) const {
  return processor4_->CreateAuthPrefSettings(settings.Put());
}

HostResult HostSession::OpenFile(IHostApplication& host, const OpenArguments& arguments) {
  companyFile_.Reset();
  appInfo_.Reset();
  if (!processor3_) return OpenFileInOldHost(host, arguments);

  const auto& [fileName, mode, appId, appName, caller, settings] = arguments;
  const auto state = static_cast<long>(caller.state);
  const auto trust = static_cast<long>(caller.trust);
  if (processor4_) {
    kProcessorLog.Debug("Calling raw_SDKOpenFile4");
    return {processor4_->SDKOpenFile4(fileName, mode, appId, appName, state, caller.issueDate, caller.expiryDate,
                                      caller.issuer.Get(), caller.subject.Get(), caller.serialNumber.Get(),
                                      caller.description.Get(), trust, ProcessId(), settings, appInfo_.Put(),
                                      companyFile_.Put()),
            {1271, "Failed on call to raw_SDKOpenFile4 - "}};
  }
  kProcessorLog.Debug("Calling raw_SDKOpenFile3");
  return {processor3_->SDKOpenFile3(fileName, mode, appId, appName, state, caller.issueDate, caller.expiryDate,
                                    caller.issuer.Get(), caller.subject.Get(), caller.serialNumber.Get(),
                                    caller.description.Get(), trust, ProcessId(), appInfo_.Put(), companyFile_.Put()),
          {1290, "Failed on call to raw_SDKOpenFile3 - "}};
}

// These hosts take a single name for the caller, and know nothing of revocation.
HostResult HostSession::OpenFileInOldHost(IHostApplication& host, const OpenArguments& arguments) {
  const auto& [fileName, mode, appId, appName, caller, settings] = arguments;
  const BSTR callerName = caller.description.View().empty() ? appName : caller.description.Get();
  const auto state =
      static_cast<long>(caller.state == CertificateState::Revoked ? CertificateState::Invalid : caller.state);
  const auto trust = static_cast<long>(caller.trust);
  if (processor2_) {
    kProcessorLog.Debug("Calling raw_SDKOpenFile2");
    return {processor2_->SDKOpenFile2(fileName, mode, appId, callerName, state, caller.issueDate, caller.expiryDate,
                                      caller.issuer.Get(), caller.subject.Get(), caller.serialNumber.Get(), trust,
                                      appInfo_.Put(), companyFile_.Put()),
            {1308, "Failed on call to raw_SDKOpenFile2 - "}};
  }
  kProcessorLog.Debug("Calling raw_SDKOpenFile");
  return {
      host.SDKOpenFile(fileName, mode, appId, callerName, state, caller.issueDate, caller.expiryDate,
                       caller.issuer.Get(), caller.subject.Get(), caller.serialNumber.Get(), trust, companyFile_.Put()),
      {1324, "Failed on call to raw_SDKOpenFile - "}};
}

// The administrator can withdraw an application's permission while its session is open.
HostResult HostSession::CheckAccess() const {
  if (!appInfo_) return {S_OK, {}};
  VARIANT_BOOL allowed = VARIANT_FALSE;
  const auto appInfo2 = appInfo_.As<ISDK3rdPartyAppInfo2>();
  const HostResult asked =
      appInfo2 ? HostResult{appInfo2->get_IsAccessAllowed2(ProcessId(), &allowed),
                            {457, "Failed on call to get_IsAccessAllowed2"}}
               : HostResult{appInfo_->get_IsAccessAllowed(&allowed), {460, "Failed on call to get_IsAccessAllowed"}};
  if (FAILED(asked.hr) || allowed) return asked;

  static constexpr char kDenied[] = "The application was denied access during the active session.";
  kProcessorLog.Error(kDenied);
  return {FWW_E_NO_PERMISSION, {465, kDenied}};
}

HostResult HostSession::ProcessXMLRequest(const RequestArguments& arguments) const {
  const auto& [fileName, appName, ticket, request, response] = arguments;
  ICompanyFile* const file = companyFile_.Get();
  if (!processor2_) {
    return {processor_->ProcessXMLRequest(fileName, request, file, ProcessId(), appName, response),
            {503, "Failed on call to raw_ProcessXMLRequest - "}};
  }
  if (const HostResult access = CheckAccess(); FAILED(access.hr)) return access;
  if (processor5_) {
    return {processor5_->ProcessXMLRequest5(fileName, request, file, appInfo_.Get(), ProcessId(), ticket, response),
            {477, "Failed on call to raw_ProcessXMLRequest5 - "}};
  }
  if (processor3_) {
    return {processor3_->ProcessXMLRequest3(fileName, request, file, appInfo_.Get(), ProcessId(), response),
            {485, "Failed on call to raw_ProcessXMLRequest3 - "}};
  }
  return {processor2_->ProcessXMLRequest2(fileName, request, file, appInfo_.Get(), ProcessId(), response),
          {493, "Failed on call to raw_ProcessXMLRequest2 - "}};
}

HRESULT HostSession::GetSupportedVersions(SAFEARRAY** versions) const {
  const auto processor = processor3_ ? processor3_ : processor_.As<SDKRequestProcessor3>();
  return processor ? processor->get_SupportedVersions(versions) : E_NOINTERFACE;
}

HRESULT HostSession::GetGrantedPreferences(ComPtr<SDKSessionAuthPrefs>& preferences) const {
  const HRESULT hr = appInfo_.QueryTo(preferences);
  return SUCCEEDED(hr) && !preferences ? E_NOINTERFACE : hr;
}

HRESULT HostSession::CloseFile(IHostApplication& host, BSTR ticket) {
  // The host gets the objects of the file back before it is asked to close it.
  companyFile_.Reset();
  processor_.Reset();
  appInfo_.Reset();
  const HRESULT hr = processor5_   ? processor5_->SDKCloseFile5(ticket)
                     : processor2_ ? processor2_->SDKCloseFile2()
                                   : host.SDKCloseFile();
  *this = {};
  return hr;
}
