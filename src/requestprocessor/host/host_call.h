// Calls on the host whose failure is thrown as a ComError.
#pragma once

#include "platform/windows.h"

#include "platform/com_error.h"
#include "platform/com_ptr.h"
#include "platform/com_types.h"

// An object that the host never delivered counts as the failure E_POINTER.
template <class Interface, class Method, class... Args>
void CallHost(const Platform::ComPtr<Interface>& object, Method method, Args... args) {
  if (!object) throw Platform::ComError(E_POINTER);
  Platform::ThrowIfFailed((object.Get()->*method)(args...), object.Get());
}

// Calls a method and gives what it wrote to its last parameter. The result is a plain value, a Bstr or a ComPtr.
template <class Result, class Interface, class Method, class... Args>
Result AskHost(const Platform::ComPtr<Interface>& object, Method method, Args... args) {
  Result result{};
  if constexpr (std::is_scalar_v<Result>) {
    CallHost(object, method, args..., &result);
  } else {
    CallHost(object, method, args..., result.Put());
  }
  return result;
}

// Null when there is no object or it lacks the interface.
template <class Other, class Interface>
Platform::ComPtr<Other> QueryHost(const Platform::ComPtr<Interface>& object) {
  Platform::ComPtr<Other> other;
  if (!object) return other;
  if (const HRESULT hr = object.QueryTo(other); hr != E_NOINTERFACE) Platform::ThrowIfFailed(hr);
  return other;
}

// Null when the class lacks the interface.
template <class Interface>
Platform::ComPtr<Interface> CreateHostObject(REFCLSID classId) {
  Platform::ComPtr<Interface> object;
  if (const HRESULT hr = Platform::CreateInstance(classId, object); hr != E_NOINTERFACE) Platform::ThrowIfFailed(hr);
  return object;
}
