// IDispatch for a dual interface, answered from the type library in this module's resources.
#pragma once

#include "platform/windows.h"

#include "platform/com_error.h"
#include "platform/com_ptr.h"

namespace Platform {

// Throws ComError when the module has no type library or that lacks the interface.
ComPtr<ITypeInfo> LoadOwnTypeInfo(REFIID interfaceId);

template <class Interface>
class Dispatch : public Interface {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return ComBoundary([&] {
      *result = TypeInfo().Detach();
      return S_OK;
    });
  }

  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    return ComBoundary([&] { return TypeInfo()->GetIDsOfNames(names, count, ids); });
  }

  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                      EXCEPINFO* exception, UINT* badArgument) override {
    if (!arguments) return E_POINTER;
    return ComBoundary([&] {
      return TypeInfo()->Invoke(static_cast<Interface*>(this), member, flags, arguments, result, exception,
                                badArgument);
    });
  }

 private:
  // Kept per object, so that nothing of COM is left to release when the apartment or the process ends.
  ComPtr<ITypeInfo> TypeInfo() {
    if (!typeInfo_) typeInfo_ = LoadOwnTypeInfo(__uuidof(Interface));
    return typeInfo_;
  }

  ComPtr<ITypeInfo> typeInfo_;
};

}  // namespace Platform
