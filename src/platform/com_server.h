// Class factories and self-registration of a COM server, driven by a table of its classes.
#pragma once

#include "platform/windows.h"

#include <functional>
#include <span>

#include "platform/com_ptr.h"

namespace Platform {

// Makes an object as IClassFactory::CreateInstance does. It may throw; the result is never null and starts empty.
using ObjectCreator = std::function<HRESULT(IUnknown* outer, REFIID id, void** result)>;

// A factory counts as a ServerLock for as long as it lives.
ComPtr<IClassFactory> MakeClassFactory(ObjectCreator create);

// An apartment-threaded class of an in-process server.
struct ServerClass {
  const CLSID& id;
  const wchar_t* description;
  const wchar_t* progId;
  // Of several classes that share this name, the last in the table gets it.
  const wchar_t* versionIndependentProgId;
  HRESULT (*create)(IUnknown* outer, REFIID id, void** result);
};

// The bodies of the four exports of an in-process server. Registration is machine-wide and covers the type library.
[[nodiscard]] HRESULT GetClassObject(std::span<const ServerClass> classes, REFCLSID classId, REFIID id,
                                     void** result) noexcept;
[[nodiscard]] HRESULT CanUnloadNow() noexcept;
[[nodiscard]] HRESULT RegisterServer(std::span<const ServerClass> classes) noexcept;
[[nodiscard]] HRESULT UnregisterServer(std::span<const ServerClass> classes) noexcept;

// The type library in this module's resources. Throws ComError.
ComPtr<ITypeLib> LoadOwnTypeLibrary();

}  // namespace Platform
