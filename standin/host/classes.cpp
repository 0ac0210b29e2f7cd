#include "standin/host/classes.h"

#include <algorithm>

#include "platform/com_error.h"
#include "platform/com_server.h"
#include "standin/host/objects.h"

namespace StandIn {
namespace {

constexpr HostClass kClasses[] = {
    {CLSID_HostApplication, "Application", Server::HostProgram, MakeApplication},
    {CLSID_CoLocatorClient, "Locator", Server::FinderLibrary, MakeLocator},
    {CLSID_InstanceFinder, "InstanceFinder", Server::FinderLibrary, MakeInstanceFinder},
    {CLSID_RunningInstanceFinder, "RunningInstanceFinder", Server::FinderLibrary, MakeRunningInstanceFinder},
    {CLSID_InstallationFinder, "InstallationFinder", Server::FinderLibrary, MakeInstallationFinder},
    {CLSID_SubscriptionManager, "SubscriptionManager", Server::FinderLibrary, MakeSubscriptionManager},
    {CLSID_CallerIdentity, "CallerIdentity", Server::NotInstalled, MakeCallerIdentity},
    {CLSID_RemoteRequestProcessor, "Remote", Server::NotInstalled, MakeRemoteProcessor},
    {CLSID_OnlineRequestProcessor, "Online", Server::NotInstalled, MakeOnlineProcessor},
};

}  // namespace

std::span<const HostClass> HostClasses() { return kClasses; }

Platform::ComPtr<IClassFactory> MakeFactory(std::shared_ptr<Host> host, REFCLSID classId) {
  const auto* entry = std::ranges::find_if(kClasses, [&](const HostClass& each) { return each.id == classId; });
  if (entry == std::end(kClasses)) throw Platform::ComError(CLASS_E_CLASSNOTAVAILABLE);

  return Platform::MakeClassFactory([host = std::move(host), entry](IUnknown* outer, REFIID id, void** result) {
    if (outer) return CLASS_E_NOAGGREGATION;
    if (const HRESULT hr = host->script.Availability(entry->id); FAILED(hr)) return hr;
    if (const auto scripted = host->script.Intercept(entry->name, "Create", {})) return *scripted;
    return entry->make(*host)->QueryInterface(id, result);
  });
}

ClassRegistration RegisterClassObject(REFCLSID classId, IClassFactory& factory, CLSCTX context) {
  ClassRegistration registration;
  Platform::ThrowIfFailed(CoRegisterClassObject(classId, &factory, context, REGCLS_MULTIPLEUSE, registration.Put()));
  return registration;
}

}  // namespace StandIn
