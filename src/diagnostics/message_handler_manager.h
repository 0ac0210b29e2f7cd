#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "diagnostics/factory.h"
#include "diagnostics/message_handler.h"
#include "diagnostics/singleton.h"
#include "platform/xml.h"

namespace Util {

// Gives a new subscription its filters.
using FilterSetup = std::function<void(OpsSubscription&)>;

// Knows the handler types, owns every handler for good, and hands events to them. Any thread may call.
//
// Dispatching works on snapshots and never waits for a change of subscriptions or for another thread's handler. So a
// publisher may hold any lock, and filters and handlers may take any. Loading does wait, and takes its locks in this
// order: the engine's start and end, the file monitor, the subscriptions, the log files, the path redirector or the
// settings store.
class OpsMessageHandlerManager final : public Singleton<OpsMessageHandlerManager>,
                                       public IFactoryMapT<OpsMessageHandler> {
 public:
  // Null for an unknown type name.
  std::unique_ptr<OpsMessageHandler> CreateHandler(const char* typeName, const AttributeSet& attributes) const {
    return CreateObject(typeName, attributes);
  }

  // A new subscription of the last handler that calls itself the same, or else of a new handler. Null for an unknown
  // type name. Without a setup, and for an unknown name, the masks then admit everything until they are recomputed.
  //
  // A subscription matches every event until it has filters. While the engine is active, add them in `setup`, which
  // runs before any event can see the subscription.
  std::shared_ptr<OpsSubscription> AddSubscription(const char* group, const char* typeName,
                                                   const AttributeSet& attributes, const FilterSetup& setup = {});
  void RemoveGroup(const char* group);

  // What some subscription may want.
  OpsMasks GetMasks() const { return masks_; }
  void RecomputeMasks();

  // Goes through the handlers in their order of creation. True when one asks for a break; those after it do not see the
  // event. An event that is published while a handler runs, on whatever thread, is dropped.
  bool DispatchEvent(const OpsEvent& event);

  // Copies every attribute as text. Throws ComError.
  static void ReadElementAttributes(IXMLDOMNode& element, AttributeSet& attributes);

 private:
  friend class Platform::Immortal<OpsMessageHandlerManager>;
  using Handlers = SnapshotList<std::shared_ptr<OpsMessageHandler>>;

  OpsMessageHandlerManager();

  std::shared_ptr<OpsMessageHandler> FindOrCreateHandler(const char* typeName, const AttributeSet& attributes);
  bool DispatchGuarded(const Handlers::Items& handlers, const OpsEvent& event);

  // Keeps changes apart, so that the masks are those of the latest.
  std::recursive_mutex changeLock_;
  Handlers handlers_;
  std::atomic<OpsMasks> masks_;
  std::atomic<bool> handlerRuns_ = false;
};

}  // namespace Util
