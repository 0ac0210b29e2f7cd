#include "util/pending_ops_events.h"

#include "platform/lifetime.h"

namespace Util {

PendingOpsEvents& PendingOpsEvents::Instance() {
  static Platform::Immortal<PendingOpsEvents> events;
  return *events;
}

void PendingOpsEvents::Append(const OpsEvent& event) noexcept {
  try {
    const std::lock_guard lock(lock_);
    if (closed_) return;
    events_.push_back({event.type, event.level, event.location, event.message});
    if (events_.size() > kCapacity) events_.pop_front();
  } catch (const std::exception&) {
    // A lost event must not fail the operation that published it.
  }
}

std::optional<OpsStoredEvent> PendingOpsEvents::TakeFirst() {
  const std::lock_guard lock(lock_);
  if (events_.empty()) return std::nullopt;
  std::optional first(std::move(events_.front()));
  events_.pop_front();
  return first;
}

void PendingOpsEvents::Close() {
  const std::lock_guard lock(lock_);
  closed_ = true;
}

}  // namespace Util
