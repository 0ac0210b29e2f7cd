#pragma once

#include <mutex>

#include "platform/lifetime.h"

namespace Varnik::Utilities {

// The one lock of the settings store. It guards the manager with its maps, the product identity records and the
// INI-shim log. It is recursive because a call to the host lets COM deliver other calls on the waiting thread.
[[nodiscard]] inline std::unique_lock<std::recursive_mutex> LockStore() {
  static Platform::Immortal<std::recursive_mutex> mutex;
  return std::unique_lock(*mutex);
}

}  // namespace Varnik::Utilities
