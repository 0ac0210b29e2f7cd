#pragma once

#include "diagnostics/factory.h"
#include "diagnostics/message_handler_manager.h"
#include "diagnostics/singleton.h"
#include "diagnostics/subscription.h"
#include "platform/xml.h"

namespace Util {

// Knows the filter types, and is the way in for subscriptions. Each belongs to a group, whose name ignores case, and is
// removed with it. Any thread may call.
class OpsSubscriptionManager final : public Singleton<OpsSubscriptionManager>,
                                     public IFactoryMapT<OpsSubscriptionFilter> {
 public:
  // Null for an unknown type name.
  std::unique_ptr<OpsSubscriptionFilter> CreateFilter(const char* typeName, const AttributeSet& attributes) const {
    return CreateObject(typeName, attributes);
  }

  // See OpsMessageHandlerManager for both.
  std::shared_ptr<OpsSubscription> AddSubscription(const char* group, const char* handlerType,
                                                   const AttributeSet& attributes, const FilterSetup& setup = {}) {
    return handlers_.AddSubscription(group, handlerType, attributes, setup);
  }
  void RemoveGroup(const char* group) { handlers_.RemoveGroup(group); }

  // These add the subscriptions of a document (see subscription_document.h) to what the group has. The last two work
  // with or without COM on the thread, and are silent: a document that does not parse adds nothing, and a later failure
  // leaves what was added before it.
  void LoadDocument(const char* group, IXMLDOMDocument2& document);
  void LoadFile(const char* group, const char* path);
  void LoadXml(const char* group, const char* text);

  bool IsTypeSubscribed(OpsEventType type) const { return handlers_.GetMasks().Has(type); }
  bool IsLevelSubscribed(OpsEventLevel level) const { return handlers_.GetMasks().Has(level); }

 private:
  friend class Platform::Immortal<OpsSubscriptionManager>;
  OpsSubscriptionManager();

  OpsMessageHandlerManager& handlers_ = OpsMessageHandlerManager::Instance();
};

}  // namespace Util
