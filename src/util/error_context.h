#pragma once

#include "platform/windows.h"

#include "util/ops_engine.h"
#include "util/tstring.h"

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

  // The two [SetLastError] switches, defined in diagnostics/. Each is on at 1, which is also what a missing one gives.
  // The path is that of a file in the folder of the host's settings, and empty when the folder is unknown.
  static TString BuildSwitchPath(const char* name);
  static int ReadHostSwitch(const char* path);
  static int ReadComponentSwitch(const char* path);

 private:
  const DWORD savedError_;
};

inline void PreserveLastError() { const ErrorContext context; }

}  // namespace Util
