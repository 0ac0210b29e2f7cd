#pragma once

#include <memory>
#include <string>

#include "diagnostics/snapshot_list.h"
#include "diagnostics/subscription.h"

namespace Util {

// Does something with the events that match one of its subscriptions, once for each event.
class OpsMessageHandler {
 public:
  virtual ~OpsMessageHandler() = default;

  // Whether a subscription that asks for this type and these attributes can share this handler.
  virtual bool IsSame(const char* typeName, const AttributeSet& attributes) const = 0;
  // Such a handler comes before the others and cannot ask for a break. It may be called on several threads at once, and
  // for the events that it publishes itself; no other handler is.
  virtual bool IsPriority() const { return false; }
  // True asks the publisher to break into the debugger.
  virtual bool Handle(const OpsEvent& event) = 0;

  std::shared_ptr<OpsSubscription> AddSubscription(
      const char* group, std::shared_ptr<OpsSubscription> subscription = std::make_shared<OpsSubscription>());
  void RemoveGroup(const char* group);

  OpsMasks GetMasks() const;
  bool IsSubscribed(const OpsEvent& event) const;
  bool HandleIfSubscribed(const OpsEvent& event) { return IsSubscribed(event) && Handle(event); }

 protected:
  // How a log line ends: "LVL_WARNING--text", or the text alone at LVL_NA.
  static std::string LevelAndMessage(const OpsEvent& event);

 private:
  struct Entry {
    std::string group;
    std::shared_ptr<const OpsSubscription> subscription;
  };

  SnapshotList<Entry> subscriptions_;  // ordered by group
};

}  // namespace Util
