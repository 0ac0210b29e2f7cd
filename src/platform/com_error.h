// Failures on both sides of a COM call: as exceptions inside, as HRESULTs with error information outside.
#pragma once

#include "platform/windows.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A failed COM call, with the description that its object gave, if any.
class ComError : public std::exception {
 public:
  explicit ComError(HRESULT code, std::wstring description = {}) : code_(code), description_(std::move(description)) {}

  [[nodiscard]] HRESULT Code() const { return code_; }
  const std::wstring& Description() const { return description_; }
  // The system's text for the code, or "Unknown error 0x..." when it has none.
  std::string Message() const;

  const char* what() const noexcept override { return "COM call failed"; }

 private:
  HRESULT code_;
  std::wstring description_;
};

// Throws a ComError without description.
inline void ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) throw ComError(hr);
}

// Throws a ComError with the object's own description, when it supports error information on that interface.
[[noreturn]] void ThrowComError(HRESULT hr, IUnknown* object, REFIID interfaceId);

template <class Interface>
void ThrowIfFailed(HRESULT hr, Interface* object) {
  if (FAILED(hr)) ThrowComError(hr, object, __uuidof(Interface));
}

// Takes the thread's error information and gives its description; nothing when the thread has none.
std::optional<std::wstring> TakeErrorDescription();

// Sets the thread's error information. Its source is the ProgID that is registered for the class.
void PostErrorInfo(REFCLSID classId, REFIID interfaceId, const std::wstring& description);

// The HRESULT that stands for the exception being handled.
[[nodiscard]] HRESULT ResultOfCurrentException() noexcept;

// Runs the body of a COM method or export, so that no C++ exception reaches the caller.
template <class Body>
[[nodiscard]] HRESULT ComBoundary(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return ResultOfCurrentException();
  }
}

}  // namespace Platform
