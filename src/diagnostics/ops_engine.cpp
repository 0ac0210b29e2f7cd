/*
 * Passes events to the message handler manager, or over the bridge link when an engine is
 * registered there.
 */
#include "util/ops_engine.h"

#include "diagnostics/message_handler_manager.h"
#include "diagnostics/ops_bridge.h"

namespace Util::OpsEngine {

OpsMasks SubscribedMasks() { return OpsMessageHandlerManager::Instance().GetMasks(); }

bool Dispatch(const OpsEvent& event) { return OpsMessageHandlerManager::Instance().DispatchEvent(event); }

// Empty means that no engine is registered, which differs from false. A break request counts only
// if forwarding succeeded.
std::optional<bool> Forward(const OpsEvent& event) {
  const OpsBridgeLink& bridge = OpsBridgeLink::Instance();
  if (!bridge.IsEngineRegistered()) return std::nullopt;
  uint8_t breakRequested = 0;
  return bridge.Forward(event, breakRequested) && breakRequested != 0;
}

}  // namespace Util::OpsEngine
