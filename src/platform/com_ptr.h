#pragma once

#include "platform/windows.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Platform {

// Owns one reference to a COM interface.
template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Adds a reference of its own.
  explicit ComPtr(Interface* pointer) : pointer_(pointer) {
    if (pointer_) pointer_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.pointer_) {}
  ComPtr(ComPtr&& other) noexcept : pointer_(other.Detach()) {}
  template <class Derived>
  requires std::is_convertible_v<Derived*, Interface*> ComPtr(ComPtr<Derived> other) : pointer_(other.Detach()) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  explicit operator bool() const { return pointer_ != nullptr; }
  Interface* operator->() const { return pointer_; }
  Interface& operator*() const { return *pointer_; }
  Interface* Get() const { return pointer_; }
  [[nodiscard]] Interface* Detach() { return std::exchange(pointer_, nullptr); }

  void Reset() {
    if (Interface* old = Detach()) old->Release();
  }

  // Empties the holder and gives the address for a call to fill.
  Interface** Put() {
    Reset();
    return &pointer_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // Asks the object for another interface.
  template <class Other>
  [[nodiscard]] HRESULT QueryTo(ComPtr<Other>& other) const {
    other.Reset();
    return pointer_ ? pointer_->QueryInterface(__uuidof(Other), other.PutVoid()) : E_POINTER;
  }

  // The same, giving null when the object lacks it.
  template <class Other>
  ComPtr<Other> As() const {
    ComPtr<Other> other;
    return SUCCEEDED(QueryTo(other)) ? other : nullptr;
  }

 private:
  Interface* pointer_ = nullptr;
};

// Creates an object of the class in any server context, puts it into the running state and asks for the interface.
template <class Interface>
[[nodiscard]] HRESULT CreateInstance(REFCLSID classId, ComPtr<Interface>& result) {
  result.Reset();
  ComPtr<IUnknown> object;
  HRESULT hr = CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid());
  if (SUCCEEDED(hr)) hr = OleRun(object.Get());
  return SUCCEEDED(hr) ? object.QueryTo(result) : hr;
}

}  // namespace Platform
