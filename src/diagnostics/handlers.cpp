/*
 * Turns events into message boxes, tones, a process exit or debugger output. A subscription finds
 * its handler through IsSame, which compares the wanted type and attributes with what the
 * constructor kept; Handle then acts on an event with those settings. A true result from Handle
 * asks for a debugger break, which among the methods here only the alert box can give. The alert
 * handlers also share one flag, so the attributes of one subscription can change the boxes of the
 * others.
 */
#include "diagnostics/handlers.h"

#include "platform/windows.h"

#include <atomic>
#include <string>

#include "platform/text.h"

namespace Util {
namespace {

using Platform::Format;
using Platform::ViewOf;

constexpr uint32_t kUsualFrequency = 256;
constexpr uint32_t kUsualDuration = 150;
constexpr size_t kLongestDebugLine = 32765;

constinit std::atomic<bool> OpsBreakButtonFlag = false;

// Only sets the flag and never clears it, so a later subscription without the attribute leaves the
// button on.
void NoteBreakButton(const AttributeSet& attributes) {
  if (attributes.GetBool("show_break_button")) OpsBreakButtonFlag = true;
}

struct Heading {
  std::string title;
  UINT icon;
};

Heading HeadingOf(const OpsEvent& event) {
  // The type outranks the level: an ASSERT at LVL_ERROR is still headed "Assertion Failed" with
  // the information icon.
  if (event.type == ASSERT) return {"Assertion Failed", MB_ICONINFORMATION};
  if (event.type == VERIFY) return {"Runtime Check Failed", MB_ICONINFORMATION};
  switch (event.level) {
    case LVL_INFO_DETAIL:
    case LVL_INFO_SUMMARY:
      return {"Information", MB_ICONINFORMATION};
    case LVL_WARNING:
      return {"Warning", MB_ICONEXCLAMATION};
    case LVL_ERROR:
      return {"Error", MB_ICONERROR};
    case LVL_SEVERE_ERROR:
      return {"Severe Error", MB_ICONERROR};
    case LVL_FATAL_ERROR:
      return {"Fatal Error", MB_ICONERROR};
    default:
      return {Format("%s Event", OpsEventTypeName(event.type)), MB_ICONEXCLAMATION};
  }
}

}  // namespace

OpsAlertUserMessageHandler::OpsAlertUserMessageHandler(const AttributeSet& attributes)
    : message_(attributes.GetString("message")) {
  NoteBreakButton(attributes);
}

bool OpsAlertUserMessageHandler::IsSame(const char* typeName, const AttributeSet& attributes) const {
  NoteBreakButton(attributes);
  return ViewOf(typeName) == kTypeName && Platform::EqualsNoCase(attributes.GetString("message"), message_);
}

bool OpsAlertUserMessageHandler::Handle(const OpsEvent& event) {
  // Read once, so that the question in the text and the buttons agree even if another thread sets
  // the flag meanwhile.
  const bool offersBreak = OpsBreakButtonFlag;
  const Heading heading = HeadingOf(event);
  const SourceLocation& place = event.location;
  const std::string text =
      Format("%s: %s\nFunction: %s\nSignature: %s\nFile: %s\nLine: %d\n%s%s", heading.title.c_str(), event.message,
             place.function, place.signature, place.file, static_cast<int>(place.line),
             offersBreak ? "Do you want to break into the debugger?" : "", message_.CStr());
  const UINT style = MB_TASKMODAL | heading.icon | (offersBreak ? MB_YESNO : MB_OK);
  // A box with only an OK button cannot return IDYES, so without the offer the result is false.
  return MessageBoxA(nullptr, text.c_str(), "Alert!", style) == IDYES;
}

// Zero stands for the usual value: frequency 0 with duration 50 gives 256 and 50. The constructor
// and IsSame both come through here, so a subscription with 0 shares the handler of one with 256.
OpsBeepMessageHandler::Tone OpsBeepMessageHandler::ToneOf(const AttributeSet& attributes) {
  const auto frequency = static_cast<uint32_t>(attributes.GetLong("frequency"));
  const auto duration = static_cast<uint32_t>(attributes.GetLong("duration"));
  return {frequency ? frequency : kUsualFrequency, duration ? duration : kUsualDuration};
}

bool OpsBeepMessageHandler::IsSame(const char* typeName, const AttributeSet& attributes) const {
  return ViewOf(typeName) == kTypeName && ToneOf(attributes) == tone_;
}

bool OpsBeepMessageHandler::Handle(const OpsEvent&) {
  // Beep returns only when the tone has ended, so the publisher waits for the whole duration.
  Beep(tone_.frequency, tone_.duration);
  return false;
}

bool OpsBreakMessageHandler::IsSame(const char* typeName, const AttributeSet&) const {
  return ViewOf(typeName) == kTypeName;
}

OpsFailMessageHandler::OpsFailMessageHandler(const AttributeSet& attributes)
    : message_(attributes.GetString("message")) {
  if (message_.IsEmpty()) message_ = "A failure has occured and the application will now terminate.";
}

bool OpsFailMessageHandler::IsSame(const char* typeName, const AttributeSet& attributes) const {
  return ViewOf(typeName) == kTypeName && Platform::EqualsNoCase(attributes.GetString("message"), message_);
}

bool OpsFailMessageHandler::Handle(const OpsEvent& event) {
  // The event's own message appears only for a default-constructed handler, as the other
  // constructor never leaves message_ empty.
  FatalAppExitA(0, Format("Aborting Application: %s", message_.IsEmpty() ? event.message : message_.CStr()).c_str());
  return false;
}

bool OpsLogToDebugOutputMessageHandler::IsSame(const char* typeName, const AttributeSet&) const {
  return ViewOf(typeName) == kTypeName;
}

bool OpsLogToDebugOutputMessageHandler::Handle(const OpsEvent& event) {
  std::string line =
      Format("%s %s: %s\n", event.location.GetPrefix(), OpsEventTypeName(event.type), LevelAndMessage(event).c_str());
  // The cut also takes the final newline, so one is put back: a line of 40000 characters keeps its
  // first 32765 and ends with "\n".
  if (line.size() > kLongestDebugLine) line.replace(kLongestDebugLine, line.npos, "\n");
  OutputDebugStringA(line.c_str());
  return false;
}

}  // namespace Util
