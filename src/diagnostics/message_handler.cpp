/*
 * Keeps a handler's subscriptions and answers from them which events it wants. Changes go through
 * SnapshotList::Change, while the queries walk a snapshot, so a query works on one consistent
 * list. One matching subscription is enough for an event.
 */
#include "diagnostics/message_handler.h"

#include <algorithm>

#include "platform/text.h"

namespace Util {

std::shared_ptr<OpsSubscription> OpsMessageHandler::AddSubscription(const char* group,
                                                                    std::shared_ptr<OpsSubscription> subscription) {
  const Entry entry{std::string(Platform::ViewOf(group)), subscription};
  subscriptions_.Change([&](std::vector<Entry>& entries) {
    // Inserts behind equal groups, ignoring case: "B" added to "a", "b", "C" lands between "b" and
    // "C". Subscriptions of one group thus keep their order of arrival.
    entries.insert(std::ranges::upper_bound(entries, entry.group, Platform::LessNoCase(), &Entry::group), entry);
  });
  return subscription;
}

void OpsMessageHandler::RemoveGroup(const char* group) {
  subscriptions_.Change([&](std::vector<Entry>& entries) {
    std::erase_if(entries,
                  [&](const Entry& entry) { return Platform::EqualsNoCase(entry.group, Platform::ViewOf(group)); });
  });
}

OpsMasks OpsMessageHandler::GetMasks() const {
  const auto entries = subscriptions_.Snapshot();
  OpsMasks masks;
  // The union may admit more than any single subscription does; IsSubscribed decides exactly.
  for (const Entry& entry : *entries) masks = masks | entry.subscription->GetMasks();
  return masks;
}

bool OpsMessageHandler::IsSubscribed(const OpsEvent& event) const {
  const auto entries = subscriptions_.Snapshot();
  return std::ranges::any_of(*entries, [&](const Entry& entry) { return entry.subscription->Matches(event); });
}

std::string OpsMessageHandler::LevelAndMessage(const OpsEvent& event) {
  return event.level == LVL_NA ? event.message : std::string(OpsEventLevelName(event.level)) + "--" + event.message;
}

}  // namespace Util
