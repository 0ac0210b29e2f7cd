// The calls that a client makes with its ticket. Requests and responses pass through untouched and uncopied.

#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/host/company_file.h"
#include "requestprocessor/host/host_error.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_log.h"

namespace {

// Unlike the other methods, this one tells in the last-error text which part of the error there was.
HRESULT FailOnComError(ErrorReporter& errors, const Platform::ComError& error) {
  const std::string line = "ERROR: " + DescribeComError(error);
  if (!error.Description().empty()) {
    return errors.FailOnException(error.Code(), {539, "Caught on Exception - Description: "}, line,
                                  Platform::ToAnsi(error.Description()));
  }
  if (!error.Message().empty()) {
    return errors.FailOnException(error.Code(), {544, "Caught on Exception - Message: "}, line, error.Message());
  }
  return errors.FailOnException(error.Code(), {547, "Caught on Exception - No Additional Info Available"}, line, "");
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

bool CRequestProcessor::InSession() const { return SessionBegun() && ticket_; }

HRESULT CRequestProcessor::ValidateSessionTicket(BSTR ticket) const {
  if (InSession()) {
    if (ticket_->Matches(sdk_string(ticket))) return S_OK;
    return errors_.ReportSdkError(SDKERROR_INVALID_TICKET, "Invalid ticket.");
  }
  if (!IsBroken()) return errors_.ReportSdkError(SDKERROR_NO_SESSION, kNoSessionText);
  return errors_.ReportSdkError(
      SDKERROR_INTERNAL_ERROR,
      "Session is invalid because of a previous Fenwold internal error.  Please open a new connection.");
}

HRESULT CRequestProcessor::ProcessLocalRequest(BSTR ticket, BSTR request, BSTR* response) try {
  if (const HRESULT hr = ValidateSessionTicket(ticket); FAILED(hr)) {
    errors_.SetLastErrorText({361, "Failed on call to InSession"});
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
  return FailOnComError(errors_, error);
}

HRESULT CRequestProcessor::ReportRequestFailure(HostResult result) {
  MarkBrokenOnServerFault(result.hr);
  return ReportHostError(errors_, result.hr, "Process Request error = ", result.site);
}
