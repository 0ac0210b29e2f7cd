// The calls that a client makes with its ticket. Requests and responses pass through untouched and uncopied.

#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/host/company_file.h"
#include "requestprocessor/host/host_error.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_log.h"

namespace {

std::string LastErrorTextOf(const Platform::ComError& error) {
  if (!error.Description().empty()) {
    return Site{539, "Caught on Exception - Description: "}.Text(Platform::ToAnsi(error.Description()));
  }
  if (!error.Message().empty()) return Site{544, "Caught on Exception - Message: "}.Text(error.Message());
  return Site{547, "Caught on Exception - No Additional Info Available"}.Text();
}

}  // namespace

HRESULT CRequestProcessor::ProcessRequest(BSTR ticket, BSTR request, BSTR* response) {
  errors_.ClearLastError();
  return ComMethodWithOptional(response, [&] {
    if (!redirection_) return ProcessLocalRequest(ticket, request, response);
    return Forwarded(redirection_->ProcessRequest(ticket, request, response), "ProcessRequest",
                     redirection_.Target().sites.processRequest);
  });
}

HRESULT CRequestProcessor::GetCurrentCompanyFileName(BSTR ticket, BSTR* fileName) {
  return ComMethod(fileName, [&] {
    if (redirection_) return redirection_->GetCurrentCompanyFileName(ticket, fileName);
    if (const HRESULT hr = ValidateSessionTicket(ticket); FAILED(hr)) return hr;
    *fileName = Platform::Bstr(companyFile_).Detach();
    return S_OK;
  });
}

bool CRequestProcessor::InSession() const {
  return !companyFile_.empty() && ticket_ && host_.application && session_.CompanyFile();
}

HRESULT CRequestProcessor::ValidateSessionTicket(BSTR ticket) const {
  if (InSession()) {
    if (ticket_->Matches(sdk_string(ticket))) return S_OK;
    return errors_.ReportSdkError(SDKERROR_INVALID_TICKET, "Invalid ticket.");
  }
  if (!broken_) return errors_.ReportSdkError(SDKERROR_NO_SESSION, kNoSessionText);
  return errors_.ReportSdkError(
      SDKERROR_INTERNAL_ERROR,
      "Session is invalid because of a previous Fenwold internal error.  Please open a new connection.");
}

HRESULT CRequestProcessor::ProcessLocalRequest(BSTR ticket, BSTR request, BSTR* response) try {
  if (const HRESULT hr = ValidateSessionTicket(ticket); FAILED(hr)) {
    errors_.SetLastErrorText(Site{361, "Failed on call to InSession"}.Text());
    return hr;
  }
  // The client may end this session, and begin one on another file, while the host is being waited for.
  const ErrorSafe host = host_.application;
  const ErrorSafe session = session_;
  const std::string fileName = companyFile_;
  const Platform::Bstr appName(appName_.View());
  if (const HRESULT hr = CheckCompanyFileStillOpen(*host, fileName, errors_); FAILED(hr)) return hr;

  const auto start = Clock::now();
  kProcessorLog.Debug("COM access to Fenwold starting ...");
  ++requestCount_;
  HostResult result =
      session.ProcessXMLRequest({Platform::Bstr(fileName).Get(), appName.Get(), ticket, request, response});
  const auto time = Clock::now() - start;

  if (FAILED(result.hr)) {
    result.hr = ReportRequestFailure(result);
  } else {
    kProcessorLog.Debug("Finished processing requests, no errors.");
    usage_.CountRequestTypes(request);
    requestCharacters_ += SysStringLen(request);
    if (response) responseCharacters_ += SysStringLen(*response);
  }
  LogProcessingTime(time);
  return result.hr;
} catch (const Platform::ComError& error) {
  kProcessorLog.Error("ERROR: " + Platform::EscapeControlCharacters(DescribeComError(error)));
  errors_.SetLastErrorText(LastErrorTextOf(error));
  return error.Code();
}

HRESULT CRequestProcessor::ReportRequestFailure(HostResult result) {
  MarkBrokenOnServerFault(result.hr);
  std::string text = "Process Request error = ";
  const HRESULT hr = ReportHostError(result.hr, text);
  errors_.SetLastErrorText(result.site.Text(text));
  return hr;
}
