#include "util/ops_engine.h"

namespace Util::OpsEngine {

OpsMasks SubscribedMasks() { return {}; }

bool Dispatch(const OpsEvent&) { return false; }

std::optional<bool> Forward(const OpsEvent&) { return std::nullopt; }

bool RestoresLastError() { return true; }

}  // namespace Util::OpsEngine
