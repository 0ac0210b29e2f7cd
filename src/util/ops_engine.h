// The one call upward in the module: what publishing needs of subscriptions, other modules and settings. It is declared
// here and defined in diagnostics/. Any thread may call at any time, and again from inside a call.
#pragma once

#include <optional>

#include "util/ops_event.h"

namespace Util::OpsEngine {

// What some subscription may want. Asked before every event while the engine is active, so it takes no lock.
OpsMasks SubscribedMasks();

// Hands the event to this module's handlers. True when one of them asks to break into the debugger.
bool Dispatch(const OpsEvent& event);

// Hands the event to the engine of another module and gives its break request. Nothing when no engine is registered.
std::optional<bool> Forward(const OpsEvent& event);

// Whether the [SetLastError] switches are on. Never throws.
bool RestoresLastError();

}  // namespace Util::OpsEngine
