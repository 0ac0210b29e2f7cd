#pragma once

#include "platform/windows.h"

#include "util/ops_engine.h"

namespace Util {

// Sets the thread's last-error code again when the scope ends, unless the host's settings switch that off.
class ErrorContext {
 public:
  explicit ErrorContext(DWORD savedError = GetLastError()) : savedError_(savedError) {}
  ErrorContext(const ErrorContext&) = delete;
  ErrorContext& operator=(const ErrorContext&) = delete;
  ~ErrorContext() { Restore(); }

  void Restore() const {
    if (OpsEngine::RestoresLastError()) SetLastError(savedError_);
  }

 private:
  const DWORD savedError_;
};

inline void PreserveLastError() { const ErrorContext context; }

}  // namespace Util
