#include "requestprocessor/request_processor.h"

#include <new>

#include "fileaccess/path_redirector.h"
#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/sdk_log.h"

CRequestProcessor::CRequestProcessor() { PathRedirector::Instance().SetEnabled(true); }

CRequestProcessor::~CRequestProcessor() {
  if (WasClosedByClient()) return;
  // A client may release the object after a failure, and read the error information only then.
  const PreserveErrorInfo errorInfo(E_FAIL);
  CloseConnectionInternal(ConnectionState::Closed);
}

void* CRequestProcessor::FindInterface(REFIID id) {
  if (id == IID_IDispatch) return static_cast<IRequestProcessor6*>(this);
  if (id == IID_IObjectSafety) return static_cast<IObjectSafety*>(this);
  return Platform::FindInterface<IRequestProcessor3, IRequestProcessor4, IRequestProcessor5, IRequestProcessor6,
                                 IAuthPreferences, IAuthPreferences2, ISupportErrorInfo>(this, id);
}

HRESULT CRequestProcessor::GetInterfaceSafetyOptions(REFIID id, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  Platform::ComPtr<IUnknown> answered;
  const HRESULT hr = static_cast<IObjectSafety*>(this)->QueryInterface(id, answered.PutVoid());
  *supported = SUCCEEDED(hr) ? INTERFACESAFE_FOR_UNTRUSTED_CALLER : 0;
  *enabled = 0;
  return hr;
}

// A browser asks this before it lets a page's script at the object. Its user may overrule the refusal, so the object
// also remembers the question.
HRESULT CRequestProcessor::SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) {
  if (mask != INTERFACESAFE_FOR_UNTRUSTED_CALLER || enabled != INTERFACESAFE_FOR_UNTRUSTED_CALLER) return S_OK;
  calledByScript_ = true;
  return E_FAIL;
}

HRESULT CRequestProcessor::InterfaceSupportsErrorInfo(REFIID id) {
  return id == IID_IRequestProcessor3 || id == IID_IRequestProcessor4 || id == IID_IAuthPreferences ? S_OK : S_FALSE;
}

// No ComMethod, because the error information of the failed call must stay.
HRESULT CRequestProcessor::GetFWLastError(BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return Platform::ComBoundary([&] {
    *text = Platform::Bstr(errors_.LastErrorText()).Detach();
    return S_OK;
  });
}

HRESULT CRequestProcessor::VerifyCallingApplication() try {
  if (!caller_) caller_ = VerifyCaller(appName_.ToAnsi());
  return S_OK;
} catch (const std::bad_alloc&) {
  return errors_.ReportSdkError(SDKERROR_OUT_OF_MEMORY, "No memory.");
}

// The other processor's answer and error information reach the client as they are.
HRESULT CRequestProcessor::Forwarded(HRESULT hr, const char* method, int site) {
  if (FAILED(hr) && site != 0) {
    errors_.SetLastErrorText(
        {site, Platform::Format("Failed on call to raw_%s for %s Connection", method, redirection_.Target().name)});
  }
  return hr;
}

HRESULT CRequestProcessor::RefuseIfRedirected(const char* method) const {
  if (!redirection_) return S_OK;
  return errors_.ReportSdkError(SDKERROR_NOT_FROM_REMOTE,
                                std::string(method) + " has been called from a remote client.");
}

void CRequestProcessor::LogProcessingTime(Clock::duration time) {
  if (!SdkLogFile::Instance()->IsDebugEnabled()) return;
  kProcessorLog.Debug(
      Platform::Format("Processing requests took %3.3f seconds.", std::chrono::duration<double>(time).count()));
}
