#pragma once

#include "platform/windows.h"

namespace Platform {

// Puts the thread's last-error code back when the scope ends.
class LastErrorGuard {
 public:
  LastErrorGuard() = default;
  LastErrorGuard(const LastErrorGuard&) = delete;
  LastErrorGuard& operator=(const LastErrorGuard&) = delete;
  ~LastErrorGuard() { SetLastError(code_); }

 private:
  const DWORD code_ = GetLastError();
};

}  // namespace Platform
