#include "util/support/events.h"

#include "util/error_context.h"

namespace Testing {
namespace {

std::string LineOf(const Util::OpsStoredEvent& event) {
  return std::string(OpsEventTypeName(event.type)) + " " + OpsEventLevelName(event.level) + " " + event.message;
}

}  // namespace

EventRecorder::EventRecorder() {
  // The first use of the last-error switches reads files, which may publish.
  Util::PreserveLastError();
  Take();
}

std::vector<Util::OpsStoredEvent> EventRecorder::Take(std::optional<Util::OpsEventType> type) {
  std::vector<Util::OpsStoredEvent> events;
  while (const auto event = Util::PendingOpsEvents::Instance().TakeFirst()) {
    if (!type || event->type == *type) events.push_back(*event);
  }
  return events;
}

std::vector<std::string> EventRecorder::TakeMessages(std::optional<Util::OpsEventType> type) {
  std::vector<std::string> messages;
  for (const auto& event : Take(type)) messages.push_back(event.message);
  return messages;
}

std::vector<std::string> EventRecorder::TakeLines() {
  std::vector<std::string> lines;
  for (const auto& event : Take()) lines.push_back(LineOf(event));
  return lines;
}

}  // namespace Testing

namespace Util {

void PrintTo(const TString& text, std::ostream* out) { *out << '"' << text.View() << '"'; }

void PrintTo(const OpsStoredEvent& event, std::ostream* out) { *out << Testing::LineOf(event); }

}  // namespace Util
