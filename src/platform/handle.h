// Owners of Win32 handles, one type per kind.
#pragma once

#include "platform/windows.h"

#include <type_traits>
#include <utility>

namespace Platform {

// Owns a pointer-like handle that `Close` releases. Null and INVALID_HANDLE_VALUE both count as no handle.
template <class Handle, auto Close>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Detach()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    Reset(other.Detach());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  explicit operator bool() const { return IsHandle(handle_); }
  Handle Get() const { return handle_; }
  [[nodiscard]] Handle Detach() { return std::exchange(handle_, Handle{}); }

  void Reset(Handle handle = Handle{}) {
    if (Handle old = std::exchange(handle_, handle); IsHandle(old)) Close(old);
  }

  // Empties the holder and gives the address for a function to fill.
  Handle* Put() {
    Reset();
    return &handle_;
  }

 private:
  static bool IsHandle(Handle handle) {
    if constexpr (std::is_same_v<Handle, HANDLE>) {
      if (handle == INVALID_HANDLE_VALUE) return false;
    }
    return handle != Handle{};
  }

  Handle handle_{};
};

using KernelHandle = UniqueHandle<HANDLE, CloseHandle>;
using FindHandle = UniqueHandle<HANDLE, FindClose>;
using LibraryHandle = UniqueHandle<HMODULE, FreeLibrary>;
using RegistryKey = UniqueHandle<HKEY, RegCloseKey>;
using ServiceHandle = UniqueHandle<SC_HANDLE, CloseServiceHandle>;
using TaskString = UniqueHandle<LPOLESTR, CoTaskMemFree>;

}  // namespace Platform
