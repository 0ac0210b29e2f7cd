// The classes that need no running host: subscriptions, the caller's identity, and the two other request processors.

#include "standin/host/host_object.h"
#include "standin/host/objects.h"

namespace StandIn {
namespace {

using Platform::BstrView;
using Platform::ComPtr;

class Subscriptions : public HostObject<ISubscriptionManager> {
 public:
  explicit Subscriptions(Host& host) : HostObject(host, "SubscriptionManager") {}

  STDMETHODIMP ProcessSubscription(BSTR request, BSTR* response) override {
    return Give(__func__, std::tuple(request), response, [&] { return host_.ProcessRequest(BstrView(request), {}); });
  }
  STDMETHODIMP get_SupportedVersions(SAFEARRAY** versions) override {
    return Give(__func__, versions, [&] { return host_.fwxmlVersions; });
  }
};

class Caller : public HostObject<ICallerIdentity> {
 public:
  explicit Caller(Host& host) : HostObject(host, "CallerIdentity") {}

  STDMETHODIMP get_CallerPath(BSTR* path) override {
    return Give(__func__, path, [&] { return host_.callerPath; });
  }
};

// Accepts any call in any order. Its ticket is "redirected-ticket", and its company file the one last asked for.
class RedirectedProcessor : public HostObject<IRequestProcessor3> {
 public:
  RedirectedProcessor(Host& host, const char* name, REFIID ownId, FWXMLRPConnectionType type)
      : HostObject(host, name), ownId_(ownId), type_(type) {}

  // The remote and the online interface add nothing to IRequestProcessor3 but their ids.
  void* FindInterface(REFIID id) { return Find<>(id == ownId_ ? IID_IRequestProcessor3 : id); }

  STDMETHODIMP OpenConnection(BSTR appId, BSTR appName) override {
    return Do(__func__, std::tuple(appId, appName), [] {});
  }
  STDMETHODIMP CloseConnection() override {
    return Do(__func__, std::tuple(), [] {});
  }
  STDMETHODIMP BeginSession(BSTR fileName, FWFileMode mode, BSTR* ticket) override {
    return Give(__func__, std::tuple(fileName, static_cast<long>(mode)), ticket, [&] {
      fileName_ = BstrView(fileName);
      return std::wstring(L"redirected-ticket");
    });
  }
  STDMETHODIMP EndSession(BSTR ticket) override {
    return Do(__func__, std::tuple(ticket), [] {});
  }
  STDMETHODIMP ProcessRequest(BSTR ticket, BSTR request, BSTR* response) override {
    return Give(__func__, std::tuple(ticket, request), response,
                [&] { return host_.ProcessRequest(BstrView(request), {}); });
  }
  STDMETHODIMP GetCurrentCompanyFileName(BSTR ticket, BSTR* fileName) override {
    return Give(__func__, std::tuple(ticket), fileName, [&] { return fileName_; });
  }

  STDMETHODIMP get_MajorVersion(short* version) override {
    return Give(__func__, version, [&] { return host_.redirectedVersion.majorVersion; });
  }
  STDMETHODIMP get_MinorVersion(short* version) override {
    return Give(__func__, version, [&] { return host_.redirectedVersion.minorVersion; });
  }
  STDMETHODIMP get_ReleaseLevel(FWXMLRPReleaseLevel* level) override {
    // Written as a number, because a test may ask for a level that the enumeration cannot hold.
    return Give(__func__, reinterpret_cast<long*>(level), [&] { return host_.redirectedVersion.releaseLevel; });
  }
  STDMETHODIMP get_ReleaseNumber(short* number) override {
    return Give(__func__, number, [&] { return host_.redirectedVersion.releaseNumber; });
  }
  STDMETHODIMP get_FWXMLVersionsForSession(BSTR ticket, SAFEARRAY** versions) override {
    return Give(__func__, std::tuple(ticket), versions, [&] { return host_.fwxmlVersions; });
  }
  STDMETHODIMP get_ConnectionType(FWXMLRPConnectionType* type) override {
    return Give(__func__, type, [&] { return type_; });
  }

  STDMETHODIMP ProcessSubscription(BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_FWXMLVersionsForSubscription(SAFEARRAY**) override { return E_NOTIMPL; }

 private:
  const IID ownId_;
  const FWXMLRPConnectionType type_;
  std::wstring fileName_;
};

}  // namespace

ComPtr<IUnknown> MakeSubscriptionManager(Host& host) { return MakeHostObject<IUnknown, Subscriptions>(host); }

ComPtr<IUnknown> MakeCallerIdentity(Host& host) { return MakeHostObject<IUnknown, Caller>(host); }

ComPtr<IUnknown> MakeRemoteProcessor(Host& host) {
  return MakeHostObject<IUnknown, RedirectedProcessor>(host, "Remote", IID_IRemoteRequestProcessor, remoteFWD);
}

ComPtr<IUnknown> MakeOnlineProcessor(Host& host) {
  return MakeHostObject<IUnknown, RedirectedProcessor>(host, "Online", IID_IOnlineRequestProcessor, remoteFWOE);
}

}  // namespace StandIn
