// Event subscriptions. They go to the host's subscription manager and need no session.

#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/host/host_error.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_log.h"

namespace {

// A manager lives for one call.
template <class Call>
HRESULT WithSubscriptionManager(const ErrorReporter& errors, Call call) try {
  const ErrorSafe manager = CreateHostObject<ISubscriptionManager>(CLSID_SubscriptionManager);
  if (!manager) {
    return errors.ReportSdkError(SDKERROR_COMPONENTS_NOT_INSTALLED, "The Subscription Manager is not available.");
  }
  return call(*manager);
} catch (const Platform::ComError& error) {
  kProcessorLog.Error("ERROR: " + Platform::EscapeControlCharacters(DescribeComError(error)));
  return error.Code();
}

}  // namespace

HRESULT CRequestProcessor::ProcessSubscription(BSTR request, BSTR* response) {
  return ComMethod(response, [&] {
    DetectConnectionType();
    if (IsBroken()) return errors_.ReportSdkError(SDKERROR_INTERNAL_ERROR, kBrokenConnectionText);
    if (connectionState_ != ConnectionState::Open) {
      return errors_.ReportSdkError(SDKERROR_NO_CONNECTION, kNoConnectionText);
    }
    if (const HRESULT hr = RefuseIfRedirected("ProcessSubscription"); FAILED(hr)) return hr;

    return WithSubscriptionManager(errors_, [&](ISubscriptionManager& manager) {
      const auto start = Clock::now();
      kProcessorLog.Debug("Access to the SubscriptionManager starting ...");
      HRESULT hr = manager.ProcessSubscription(request, response);
      const auto time = Clock::now() - start;
      if (SUCCEEDED(hr)) {
        kProcessorLog.Debug("Finished processing subscription requests, no errors.");
      } else {
        hr = ReportSubscriptionHostError(hr, "Process Subscription error = ");
      }
      LogProcessingTime(time);
      return hr;
    });
  });
}

HRESULT CRequestProcessor::get_FWXMLVersionsForSubscription(SAFEARRAY** versions) {
  return ComMethod(versions, [&] {
    DetectConnectionType();
    if (const HRESULT hr = RefuseIfRedirected("FWXMLVersionsForSubscription"); FAILED(hr)) return hr;
    return WithSubscriptionManager(
        errors_, [&](ISubscriptionManager& manager) { return manager.get_SupportedVersions(versions); });
  });
}
