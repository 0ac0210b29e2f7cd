#include "standin/in_process_host.h"

#include <filesystem>
#include <mutex>

#include "idl/host.h"

namespace StandIn {
namespace {

void ProvideDemoCompanyFile() {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  if (!std::filesystem::exists(kDemoCompanyFile)) WriteCompanyFile(kDemoCompanyFile, {});
}

}  // namespace

InProcessHost::InProcessHost() {
  ProvideDemoCompanyFile();
  for (const CLSID& id : {CLSID_RemoteRequestProcessor, CLSID_OnlineRequestProcessor, CLSID_CallerIdentity}) {
    host_->script.WithholdClass(id);
  }
  for (const HostClass& entry : HostClasses()) {
    registrations_.push_back(RegisterClassObject(entry.id, *MakeFactory(host_, entry.id), CLSCTX_INPROC_SERVER));
  }
}

}  // namespace StandIn
