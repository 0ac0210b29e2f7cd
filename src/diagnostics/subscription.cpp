#include "diagnostics/subscription.h"

#include <algorithm>

#include "diagnostics/message_handler_manager.h"
#include "diagnostics/subscription_manager.h"

namespace Util {

OpsSubscriptionFilter* SubscriptionFilterParent::AddChild(const char* typeName, const AttributeSet& attributes) {
  auto filter = OpsSubscriptionManager::Instance().CreateFilter(typeName, attributes);
  OpsSubscriptionFilter* const child = filter.get();
  if (!child) return nullptr;
  AddChildFilter(std::move(filter));
  OpsMessageHandlerManager::Instance().RecomputeMasks();
  return child;
}

void SubscriptionFilterParent::AddChildFilter(std::unique_ptr<OpsSubscriptionFilter> filter) {
  if (filter) children_.Append(std::move(filter));
}

bool AllFilter::Matches(const OpsEvent& event) const {
  const auto children = Children();
  return std::ranges::all_of(*children, [&](const auto& child) { return child->Matches(event); });
}

OpsMasks AllFilter::GetMasks() const {
  const auto children = Children();
  OpsMasks masks = kAllMasks;
  for (const auto& child : *children) masks = masks & child->GetMasks();
  return masks;
}

bool AnyFilter::Matches(const OpsEvent& event) const {
  const auto children = Children();
  return std::ranges::any_of(*children, [&](const auto& child) { return child->Matches(event); });
}

OpsMasks AnyFilter::GetMasks() const {
  const auto children = Children();
  OpsMasks masks;
  for (const auto& child : *children) masks = masks | child->GetMasks();
  return masks;
}

}  // namespace Util
