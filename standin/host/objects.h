// Makes the stand-in's COM objects. Each class is private to the source file of its group.
#pragma once

#include "platform/windows.h"

#include <string>

#include "idl/host.h"
#include "platform/com_ptr.h"
#include "standin/host/host.h"

namespace StandIn {

// finders.cpp
Platform::ComPtr<IUnknown> MakeLocator(Host& host);
Platform::ComPtr<IUnknown> MakeInstanceFinder(Host& host);
Platform::ComPtr<IUnknown> MakeRunningInstanceFinder(Host& host);
Platform::ComPtr<IUnknown> MakeInstallationFinder(Host& host);

// application.cpp
Platform::ComPtr<IUnknown> MakeApplication(Host& host);

// request_processor.cpp
Platform::ComPtr<SDKRequestProcessor> MakeRequestProcessor(Host& host);

// session.cpp
struct Client {
  std::wstring appId;
  std::wstring appName;
  std::wstring issuer;
  std::wstring subject;
  std::wstring serialNumber;
  Preferences preferences;
};
Platform::ComPtr<ISDK3rdPartyAppInfo> MakeAppInfo(Host& host, Client client);
Platform::ComPtr<ICompanyFile> MakeCompanyFile(Host& host);

// services.cpp
Platform::ComPtr<IUnknown> MakeSubscriptionManager(Host& host);
Platform::ComPtr<IUnknown> MakeCallerIdentity(Host& host);
Platform::ComPtr<IUnknown> MakeRemoteProcessor(Host& host);
Platform::ComPtr<IUnknown> MakeOnlineProcessor(Host& host);

}  // namespace StandIn
