#pragma once

#include "platform/singleton.h"

namespace Util {

// The base of the engine's process-wide objects. Creating one must not publish.
using Platform::Singleton;

}  // namespace Util
