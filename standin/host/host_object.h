// What the stand-in's COM classes have in common: every call and every QueryInterface passes the host's script first.
#pragma once

#include "platform/windows.h"

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <boost/preprocessor/repetition/repeat_from_to.hpp>

#include "idl/host.h"
#include "platform/com_object.h"
#include "platform/com_types.h"
#include "standin/host/host.h"

namespace StandIn {

// An argument as Call::arguments shows it.
std::string ArgumentText(BSTR text);
std::string ArgumentText(long number);
std::string ArgumentText(short number);
std::string ArgumentText(DATE date);
std::string ArgumentText(IUnknown* object);

// A value as an out-parameter takes it.
template <class Value>
Value Detached(Value value) {
  return value;
}
template <class Interface>
Interface* Detached(Platform::ComPtr<Interface> object) {
  return object.Detach();
}
inline VARIANT_BOOL Detached(bool flag) { return Platform::ToVariantBool(flag); }
inline BSTR Detached(const std::wstring& text) { return Platform::Bstr(text).Detach(); }
inline SAFEARRAY* Detached(const std::vector<std::wstring>& texts) { return Platform::SafeArray(texts).Detach(); }

template <class... Interfaces>
class HostObject : public Interfaces..., public ISupportErrorInfo {
 public:
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

  // Each of the following overrides the method of that name where the interfaces have one. The module never calls them.
  // NOLINTBEGIN(modernize-use-override)
  STDMETHODIMP GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }
#define STANDIN_RESERVED(z, position, unused) \
  STDMETHODIMP Reserved##position() { return E_NOTIMPL; }
  BOOST_PP_REPEAT_FROM_TO(3, 60, STANDIN_RESERVED, )
#undef STANDIN_RESERVED
  // NOLINTEND(modernize-use-override)

  // A class whose interfaces extend others hides this with a call of Find that names those.
  void* FindInterface(REFIID id) { return Find<>(id); }

 protected:
  // The name is the object's part of the names of its calls.
  HostObject(Host& host, const char* name) : host_(host), name_(name) {}

  template <class... Extended>
  void* Find(REFIID id) {
    return Platform::FindInterface<Interfaces..., Extended..., ISupportErrorInfo>(this, id);
  }

  // The body of a method without a result.
  template <class Work, class... Inputs>
  HRESULT Do(const char* method, const std::tuple<Inputs...>& inputs, Work work) {
    return Platform::ComBoundary([&] {
      if (const auto scripted = host_.script.Intercept(name_, method, Texts(inputs))) return *scripted;
      work();
      return S_OK;
    });
  }

  // The body of a method whose result is what the work returns.
  template <class Result, class Work, class... Inputs>
  HRESULT Give(const char* method, const std::tuple<Inputs...>& inputs, Result* result, Work work) {
    return Do(method, inputs, [&] {
      if (!result) throw Platform::ComError(E_POINTER);
      *result = Detached(work());
    });
  }

  // The same without inputs.
  template <class Result, class Work>
  HRESULT Give(const char* method, Result* result, Work work) {
    return Give(method, std::tuple(), result, work);
  }

  Host& host_;

 private:
  template <class... Inputs>
  std::vector<std::string> Texts(const std::tuple<Inputs...>& inputs) const {
    if (!host_.script.IsRecording()) return {};
    return std::apply([](auto... input) { return std::vector<std::string>{ArgumentText(input)...}; }, inputs);
  }

  const char* const name_;
};

// The outer object that aggregates a HostObject, so that QueryInterface can fail with any code that the script names.
class ScriptedIdentity final : public IUnknown {
 public:
  explicit ScriptedIdentity(Host& host);

  void Adopt(IUnknown* inner) { inner_ = Platform::ComPtr(inner); }

  STDMETHODIMP QueryInterface(REFIID id, void** result) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

 private:
  ~ScriptedIdentity();

  const std::shared_ptr<Host> host_;
  Platform::ComPtr<IUnknown> inner_;
  ULONG references_ = 0;
};

template <class Interface, class Implementation, class... Args>
Platform::ComPtr<Interface> MakeHostObject(Host& host, Args&&... args) {
  const Platform::ComPtr identity(new ScriptedIdentity(host));
  auto* object = new Platform::ComObject<Implementation>(identity.Get(), host, std::forward<Args>(args)...);
  identity->Adopt(object->InnerUnknown());
  if constexpr (std::is_same_v<Interface, IUnknown>) {
    return identity;
  } else {
    return Platform::ComPtr<Interface>(object);
  }
}

}  // namespace StandIn
