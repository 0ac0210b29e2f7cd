// Ending a session. Whatever fails on the way, the host is told to close the file.

#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_log.h"

namespace {

void LogRequestCount(int count) {
  kProcessorLog.Debug(count == 1 ? "During this session processed 1 request."
                                 : Platform::Format("During this session processed %d requests.", count));
}

void DetachFromHost(const Platform::ComPtr<IApp5>& host, BSTR appName) {
  long clients = 0;
  if (!host || host->get_SDKClientCount(&clients) != S_OK || clients <= 0) return;
  kProcessorLog.Debug("Detaching SDK client from FW");
  CallHost(host, &IApp5::DetachSDKClient, appName);
}

// Runs a step of ending the session, and turns its exception into a logged failure and a last-error text.
template <class Step>
HRESULT Attempt(ErrorReporter& errors, Step step) noexcept {
  return Platform::ComBoundary([&] {
    try {
      return step();
    } catch (const Platform::ComError& error) {
      return errors.FailOnException(error.Code(), {3044, "Exception Caught - "},
                                    "ERROR during EndSession: " + DescribeComError(error));
    }
  });
}

}  // namespace

HRESULT CRequestProcessor::EndSession(BSTR ticket) {
  return ComMethod(AsTransition([&] {
    if (redirection_) {
      NoteEndSessionCalled();
      return Forwarded(redirection_->EndSession(ticket), "EndSession", redirection_.Target().sites.endSession);
    }
    if (InSession()) return EndLocalSession(ticket);
    if (IsBroken()) return S_OK;
    errors_.SetLastErrorText({2976, "Begin Session has not been called or did not succeed"});
    return errors_.ReportSdkError(SDKERROR_NO_SESSION, kNoSessionText);
  }));
}

HRESULT CRequestProcessor::EndLocalSession(BSTR ticket) {
  // A client that has lost its ticket must still be able to let go of the file.
  if (!ticket_->Matches(sdk_string(ticket))) kProcessorLog.Error("Invalid ticket provided for End Session.");
  NoteEndSessionCalled();
  const HRESULT reported = Attempt(errors_, [&] { return ReportSessionUsage(); });
  const HRESULT ended = Attempt(errors_, [&] {
    EndSessionInternal(ticket);
    return S_OK;
  });
  sessionEndedAt_ = Clock::now();
  return FAILED(reported) ? reported : ended;
}

// A session that the client has asked to end is not reported as abandoned when it ends. Without one, the next session
// waits as after any other. A local session that a redirection overtook, begun or not, is passed over by the forwarded
// EndSession, and ends at the teardown.
void CRequestProcessor::NoteEndSessionCalled() {
  if (SessionBegun()) {
    sessionState_ = SessionState::Ending;
  } else if (sessionState_ == SessionState::Opening) {
    sessionState_ = SessionState::EndingOpening;
  } else if (sessionState_ == SessionState::None) {
    sessionState_ = SessionState::Ended;
  }
}

void CRequestProcessor::EndAbandonedSession() noexcept {
  Attempt(errors_, [&] {
    EndSessionInternal(ticket_ ? ticket_->ToBstr().Get() : nullptr);
    return S_OK;
  });
}

// Without a sink the sizes stay, and go into the averages of the next session.
HRESULT CRequestProcessor::ReportSessionUsage() {
  const HostSession session = session_;
  const auto file = QueryHost<ICompanyFile17>(session.CompanyFile());
  if (!file) {
    kProcessorLog.Debug("ICompanyFile17 ptr not Supported.");
    return S_OK;
  }
  Platform::ComPtr<IUsageSink> sink;
  if (const HRESULT hr = file->get_UsageSink(sink.Put()); FAILED(hr)) return hr;

  const auto takeAverage = [this](uint64_t& total) {
    return static_cast<int64_t>(std::exchange(total, 0) / std::max(requestCount_, 1));
  };
  usage_.ReportUsage(session.AppInfo().Get(), sink.Get(), takeAverage(requestCharacters_),
                     takeAverage(responseCharacters_));
  return S_OK;
}

void CRequestProcessor::EndSessionInternal(BSTR ticket) {
  HostSession session = std::exchange(session_, {});
  const int requestCount = std::exchange(requestCount_, 0);
  const bool begun = SessionBegun();
  const bool abandoned = sessionState_ == SessionState::Begun;
  // A teardown inside EndSession has already ended the session that the client asked to end.
  const bool asked = sessionState_ == SessionState::EndingOpening || sessionState_ == SessionState::Ending ||
                     sessionState_ == SessionState::Ended;
  sessionState_ = asked ? SessionState::Ended : SessionState::None;
  preferences_.applied = false;
  ticket_.reset();
  companyFile_.clear();

  if (begun) LogRequestCount(requestCount);
  HRESULT closed = S_OK;
  if (!IsBroken()) {
    if (abandoned) kProcessorLog.Info("\"EndSession\" has not been called.");
    closed = session.CloseFile(*host_.application, ticket);
    DetachFromHost(host_.app5, appName_.Get());
  }
  kProcessorLog.Debug(SUCCEEDED(closed) ? "End Session finished OK."
                                        : "End Session failed, the data file may have not been closed.");
}
