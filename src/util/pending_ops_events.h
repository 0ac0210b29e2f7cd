#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "util/ops_event.h"

namespace Util {

struct OpsStoredEvent {
  OpsEventType type;
  OpsEventLevel level;
  SourceLocation location;
  // Not a TString: a failure of the memory manager is itself an event to store.
  std::string message;
};

// The events that no engine could take, in order of arrival. In a process that never starts an engine nothing drains
// the list, so only the newest are kept.
class PendingOpsEvents {
 public:
  static constexpr size_t kCapacity = 1024;

  static PendingOpsEvents& Instance();

  // The event is dropped when the list is closed or memory is short.
  void Append(const OpsEvent& event) noexcept;
  std::optional<OpsStoredEvent> TakeFirst();
  // For good: once the engine has been shut down, nothing is stored any more.
  void Close();

 private:
  std::mutex lock_;
  std::deque<OpsStoredEvent> events_;
  bool closed_ = false;
};

}  // namespace Util
