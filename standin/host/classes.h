// The stand-in's creatable classes.
#pragma once

#include "platform/windows.h"

#include <memory>
#include <span>

#include "platform/com_ptr.h"
#include "platform/handle.h"
#include "standin/host/host.h"

namespace StandIn {

// Where an installed stand-in serves a class from.
enum class Server { HostProgram, FinderLibrary, NotInstalled };

struct HostClass {
  const CLSID& id;
  // The object's name in the script.
  const char* name;
  Server server;
  Platform::ComPtr<IUnknown> (*make)(Host& host);
};

std::span<const HostClass> HostClasses();

// Throws ComError for a class that is not the host's.
Platform::ComPtr<IClassFactory> MakeFactory(std::shared_ptr<Host> host, REFCLSID classId);

using ClassRegistration = Platform::UniqueHandle<DWORD, CoRevokeClassObject>;

// Throws ComError.
[[nodiscard]] ClassRegistration RegisterClassObject(REFCLSID classId, IClassFactory& factory, CLSCTX context);

}  // namespace StandIn
