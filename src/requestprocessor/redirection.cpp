#include "requestprocessor/redirection.h"

#include "idl/host.h"
#include "platform/text.h"
#include "requestprocessor/sdk_log.h"

namespace {

template <class Interface, const CLSID& ClassId>
Platform::ComPtr<IRequestProcessor3> Create() {
  Platform::ComPtr<Interface> processor;
  return SUCCEEDED(Platform::CreateInstance(ClassId, processor)) ? processor : nullptr;
}

}  // namespace

constinit const RedirectTarget kRemoteProcessor = {
    .type = remoteFWD,
    .name = "KVL",
    .searchName = "Remote",
    .create = Create<IRemoteRequestProcessor, CLSID_RemoteRequestProcessor>,
    .sites = {.openConnection = 3309,
              .closeConnection = 3395,
              .beginSession = 720,
              .processRequest = 342,
              .endSession = 2948},
};

constinit const RedirectTarget kOnlineProcessor = {
    .type = remoteFWOE,
    .name = "FWOE",
    .searchName = "FWOE",
    .create = Create<IOnlineRequestProcessor, CLSID_OnlineRequestProcessor>,
    .sites =
        {.openConnection = 3326, .closeConnection = 3400, .beginSession = 739, .processRequest = 346, .endSession = 0},
};

bool RedirectedProcessor::Find(const RedirectTarget& target) {
  Reset();
  processor_ = target.create();
  target_ = &target;
  if (processor_) {
    kProcessorLog.Debug(Platform::Format("Found the %s Request Processor.", target.searchName));
  } else {
    kProcessorLog.Verbose(Platform::Format("Could not find %s Request Processor", target.searchName));
  }
  return static_cast<bool>(processor_);
}
