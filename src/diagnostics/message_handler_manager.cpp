/*
 * Finds or creates handlers for subscriptions and passes events to them. Changes run one at a time
 * under changeLock_ and end in masks that are either wide open or recomputed from all handlers.
 * Dispatch takes no part in that lock: it walks a snapshot, first the priority handlers, then the
 * others under a guard that lets one thread's handlers run at a time. A thread-local flag stops
 * events that filters or ordinary handlers publish from coming back in.
 */
#include "diagnostics/message_handler_manager.h"

#include "diagnostics/handlers.h"
#include "diagnostics/log_to_file_handler.h"
#include "platform/com_error.h"
#include "platform/com_types.h"

namespace Util {
namespace {

// Also covers the filters: one that publishes would otherwise be asked about its own event, without end.
constinit thread_local bool threadDispatches = false;

}  // namespace

OpsMessageHandlerManager::OpsMessageHandlerManager() {
  RegisterClass<OpsAlertUserMessageHandler>(OpsAlertUserMessageHandler::kTypeName);
  RegisterClass<OpsBeepMessageHandler>(OpsBeepMessageHandler::kTypeName);
  RegisterClass<OpsBreakMessageHandler>(OpsBreakMessageHandler::kTypeName);
  RegisterClass<OpsFailMessageHandler>(OpsFailMessageHandler::kTypeName);
  RegisterClass<OpsLogToDebugOutputMessageHandler>(OpsLogToDebugOutputMessageHandler::kTypeName);
  RegisterClass<OpsLogToFileMessageHandler>(OpsLogToFileMessageHandler::kTypeName);
}

std::shared_ptr<OpsSubscription> OpsMessageHandlerManager::AddSubscription(const char* group, const char* typeName,
                                                                           const AttributeSet& attributes,
                                                                           const FilterSetup& setup) {
  // RecomputeMasks takes the same lock again further down, which is why it is recursive.
  const std::lock_guard lock(changeLock_);
  const auto handler = FindOrCreateHandler(typeName, attributes);
  const auto subscription = handler ? std::make_shared<OpsSubscription>() : nullptr;
  // Opened before the subscription is attached, so that no stale mask hides an event it wants. If
  // the setup throws, the masks merely stay wide.
  masks_ = kAllMasks;
  if (!subscription) return nullptr;
  if (setup) setup(*subscription);
  handler->AddSubscription(group, subscription);
  // Without a setup the filters are still to come, so masks computed now would be premature; the
  // caller recomputes them.
  if (setup) RecomputeMasks();
  return subscription;
}

std::shared_ptr<OpsMessageHandler> OpsMessageHandlerManager::FindOrCreateHandler(const char* typeName,
                                                                                 const AttributeSet& attributes) {
  const auto handlers = handlers_.Snapshot();
  std::shared_ptr<OpsMessageHandler> chosen;
  for (const auto& handler : *handlers) {
    // No early exit: the last match wins, so the most recently created of several equal handlers
    // is chosen.
    if (handler->IsSame(typeName, attributes)) chosen = handler;
  }
  if (chosen) return chosen;
  chosen = CreateHandler(typeName, attributes);
  if (chosen) handlers_.Append(chosen);
  return chosen;
}

void OpsMessageHandlerManager::RemoveGroup(const char* group) {
  const std::lock_guard lock(changeLock_);
  const auto handlers = handlers_.Snapshot();
  // The handlers themselves stay in the list, even without subscriptions, and can be found again
  // by a later AddSubscription.
  for (const auto& handler : *handlers) handler->RemoveGroup(group);
  RecomputeMasks();
}

void OpsMessageHandlerManager::RecomputeMasks() {
  const std::lock_guard lock(changeLock_);
  const auto handlers = handlers_.Snapshot();
  OpsMasks masks;
  for (const auto& handler : *handlers) masks = masks | handler->GetMasks();
  // Stored in one step, so that a reader never sees a half-built union.
  masks_ = masks;
}

bool OpsMessageHandlerManager::DispatchEvent(const OpsEvent& event) {
  // Applies to priority handlers too: while an ordinary handler runs anywhere, they miss the event
  // as well.
  if (handlerRuns_ || threadDispatches) return false;
  const auto handlers = handlers_.Snapshot();
  for (const auto& handler : *handlers) {
    // Runs before the thread is marked and without the guard, so events that such a handler
    // publishes are dispatched in turn. Its result is ignored.
    if (handler->IsPriority()) handler->HandleIfSubscribed(event);
  }
  return DispatchGuarded(*handlers, event);
}

// The guard is taken only when a handler is due, so that an event nobody wants costs no other thread its own. It is
// then kept, so that an event reaches all of its handlers or none.
bool OpsMessageHandlerManager::DispatchGuarded(const Handlers::Items& handlers, const OpsEvent& event) {
  bool holdsGuard = false;
  threadDispatches = true;
  // Runs on every way out, including a handler that throws; otherwise all later events would be
  // dropped.
  const Platform::ScopeExit leave([&] {
    threadDispatches = false;
    if (holdsGuard) handlerRuns_ = false;
  });
  for (const auto& handler : handlers) {
    if (handler->IsPriority() || !handler->IsSubscribed(event)) continue;
    // The exchange returns true when another thread holds the guard. holdsGuard is then still
    // false, so leaving does not release that thread's guard. If the second and third handlers
    // want an event, the second takes the guard and the third runs under it.
    if (!holdsGuard && handlerRuns_.exchange(true)) return false;
    holdsGuard = true;
    if (handler->Handle(event)) return true;
  }
  return false;
}

void OpsMessageHandlerManager::ReadElementAttributes(IXMLDOMNode& element, AttributeSet& attributes) {
  // A failure midway throws and leaves the attributes copied so far in place.
  for (const Platform::XmlNode& attribute : Platform::SelectXmlNodes(element, L"@*")) {
    Platform::Variant value;
    Platform::ThrowIfFailed(attribute->get_nodeValue(value.Put()));
    attributes.Set(Platform::ToAnsi(Platform::XmlNodeName(*attribute)).c_str(),
                   Platform::ToAnsi(value.ToText()).c_str());
  }
}

}  // namespace Util
