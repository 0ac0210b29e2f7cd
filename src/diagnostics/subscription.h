// A subscription is a tree of filters. Its handler gets the events that pass the tree.
#pragma once

#include <memory>

#include "diagnostics/snapshot_list.h"
#include "util/attribute_set.h"
#include "util/ops_event.h"

namespace Util {

constexpr OpsMasks kAllMasks{(1u << kOpsEventTypeCount) - 1, (1u << kOpsEventLevelCount) - 1};

constexpr OpsMasks operator|(OpsMasks left, OpsMasks right) {
  return {left.types | right.types, left.levels | right.levels};
}
constexpr OpsMasks operator&(OpsMasks left, OpsMasks right) {
  return {left.types & right.types, left.levels & right.levels};
}
constexpr OpsMasks operator~(OpsMasks masks) { return OpsMasks{~masks.types, ~masks.levels} & kAllMasks; }

class OpsSubscriptionFilter {
 public:
  virtual ~OpsSubscriptionFilter() = default;

  // Several threads may ask at once. An event published from here is dropped.
  virtual bool Matches(const OpsEvent& event) const = 0;
  // The types and levels that can pass. Levels matter for MESSAGE events only.
  virtual OpsMasks GetMasks() const { return kAllMasks; }
};

class SubscriptionFilterParent : public OpsSubscriptionFilter {
 public:
  // Appends a new filter, which lives as long as this one, and has the subscribed masks recomputed. Null, with nothing
  // changed, for an unknown type name.
  OpsSubscriptionFilter* AddChild(const char* typeName, const AttributeSet& attributes);
  // Leaves the subscribed masks as they are.
  void AddChildFilter(std::unique_ptr<OpsSubscriptionFilter> filter);

 protected:
  auto Children() const { return children_.Snapshot(); }

 private:
  SnapshotList<std::shared_ptr<const OpsSubscriptionFilter>> children_;
};

// ALL: passes unless a child fails. Children are asked in order, so the cheap ones should come first.
class AllFilter final : public SubscriptionFilterParent {
 public:
  bool Matches(const OpsEvent& event) const override;
  OpsMasks GetMasks() const override;
};

// ANY: passes when a child does.
class AnyFilter : public SubscriptionFilterParent {
 public:
  bool Matches(const OpsEvent& event) const override;
  OpsMasks GetMasks() const override;
};

// EXCLUDE: passes when no child does.
class ExcludeFilter final : public AnyFilter {
 public:
  bool Matches(const OpsEvent& event) const override { return !AnyFilter::Matches(event); }
  // Narrower than what passes: with a child that looks at texts the masks are empty, and only the events that other
  // subscriptions ask for get here. Subscription files in use may count on that.
  OpsMasks GetMasks() const override { return ~AnyFilter::GetMasks(); }
};

// Without filters, every event matches.
class OpsSubscription {
 public:
  OpsSubscriptionFilter* AddFilter(const char* typeName, const AttributeSet& attributes) {
    return root_.AddChild(typeName, attributes);
  }
  void AddFilterObject(std::unique_ptr<OpsSubscriptionFilter> filter) { root_.AddChildFilter(std::move(filter)); }

  bool Matches(const OpsEvent& event) const { return root_.Matches(event); }
  OpsMasks GetMasks() const { return root_.GetMasks(); }
  AllFilter& GetRoot() { return root_; }

 private:
  AllFilter root_;
};

}  // namespace Util
