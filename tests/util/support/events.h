// Seeing what the code under test publishes. Link util_test_support.
//
//   Testing::EventRecorder events;
//   CopyFile(...);
//   EXPECT_THAT(events.TakeMessages(Util::CHECKPOINT), ElementsAre("..."));
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "util/pending_ops_events.h"
#include "util/tstring.h"

namespace Testing {

// Reads the list of stored events, so it sees nothing while an engine is active, and at most the newest 1,024.
class EventRecorder {
 public:
  // Forgets what was published before.
  EventRecorder();

  // Each takes all events since the last call. With a type, it leaves the others out of the result.
  std::vector<Util::OpsStoredEvent> Take(std::optional<Util::OpsEventType> type = {});
  std::vector<std::string> TakeMessages(std::optional<Util::OpsEventType> type = {});
  // As "TYPE LEVEL message".
  std::vector<std::string> TakeLines();
};

}  // namespace Testing

namespace Util {

// For the messages of failed expectations.
void PrintTo(const TString& text, std::ostream* out);
void PrintTo(const OpsStoredEvent& event, std::ostream* out);

}  // namespace Util
