// What every COM method of the request processor does around its body.
#pragma once

#include "platform/windows.h"

#include <cstring>

#include "platform/com_error.h"
#include "platform/lifetime.h"
#include "requestprocessor/request_processor.h"
#include "requestprocessor/sdk_log.h"

template <class Body>
HRESULT CRequestProcessor::ComMethod(Body&& body) noexcept {
  const Platform::ComPtr<IRequestProcessor6> keepAlive(this);
  SetErrorInfo(0, nullptr);
  return Platform::ComBoundary(body);
}

template <class Result, class Body>
HRESULT CRequestProcessor::ComMethodWithOptional(Result* result, Body&& body) noexcept {
  if (result) *result = {};
  const HRESULT hr = ComMethod(body);
  if (result && FAILED(hr)) *result = {};
  return hr;
}

template <class Result, class Body>
HRESULT CRequestProcessor::ComMethod(Result* result, Body&& body) noexcept {
  return ComMethodWithOptional(result, [&]() -> HRESULT { return result ? body() : E_POINTER; });
}

template <class Body>
auto CRequestProcessor::AsTransition(Body body) {
  errors_.ClearLastError();
  return [this, body]() -> HRESULT {
    if (inTransition_) {
      kProcessorLog.Error("A connection or session cannot be opened or closed from within such a call.");
      return RPC_E_CALL_REJECTED;
    }
    inTransition_ = true;
    const Platform::ScopeExit done([this] { inTransition_ = false; });
    return body();
  };
}

// An enumeration that comes from outside may hold any number, and C++ allows reading only those in its range.
template <class Enum>
long NumberOf(const Enum& value) {
  static_assert(sizeof(Enum) == sizeof(long));
  long number = 0;
  std::memcpy(&number, &value, sizeof number);
  return number;
}
