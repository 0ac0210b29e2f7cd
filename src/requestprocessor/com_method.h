// What every COM method of the request processor does around its body.
#pragma once

#include "platform/windows.h"

#include <cstring>

#include "platform/com_error.h"

// No exception gets out, and error information left by an earlier call is not taken for this call's.
template <class Body>
HRESULT ComMethod(Body&& body) noexcept {
  SetErrorInfo(0, nullptr);
  return Platform::ComBoundary(body);
}

// For a method whose body deals with a null result address itself. The result is empty on failure.
template <class Result, class Body>
HRESULT ComMethodWithOptional(Result* result, Body&& body) noexcept {
  if (result) *result = {};
  const HRESULT hr = ComMethod(body);
  if (result && FAILED(hr)) *result = {};
  return hr;
}

template <class Result, class Body>
HRESULT ComMethod(Result* result, Body&& body) noexcept {
  return ComMethodWithOptional(result, [&]() -> HRESULT { return result ? body() : E_POINTER; });
}

// An enumeration that comes from outside may hold any number, and C++ allows reading only those in its range.
template <class Enum>
long NumberOf(const Enum& value) {
  static_assert(sizeof(Enum) == sizeof(long));
  long number = 0;
  std::memcpy(&number, &value, sizeof number);
  return number;
}
