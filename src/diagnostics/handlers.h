// The handlers that keep no record. Each comment starts with the attributes in a subscription file.
//
// IsSame takes the type name as it is written, so a subscription that spells it in another case gets its own handler.
#pragma once

#include <cstdint>

#include "diagnostics/message_handler.h"

namespace Util {

// (message, show_break_button) A message box, which blocks the publisher. Once any such handler has seen
// show_break_button, every box of the process offers to break into the debugger.
class OpsAlertUserMessageHandler final : public OpsMessageHandler {
 public:
  static constexpr char kTypeName[] = "ALERT_USER";

  OpsAlertUserMessageHandler() = default;
  explicit OpsAlertUserMessageHandler(const AttributeSet& attributes);

  bool IsSame(const char* typeName, const AttributeSet& attributes) const override;
  bool Handle(const OpsEvent& event) override;

 private:
  TString message_;
};

// (frequency, duration) In hertz and milliseconds.
class OpsBeepMessageHandler final : public OpsMessageHandler {
 public:
  static constexpr char kTypeName[] = "BEEP";

  OpsBeepMessageHandler() = default;
  explicit OpsBeepMessageHandler(const AttributeSet& attributes) : tone_(ToneOf(attributes)) {}

  bool IsSame(const char* typeName, const AttributeSet& attributes) const override;
  bool Handle(const OpsEvent& event) override;

 private:
  struct Tone {
    bool operator==(const Tone&) const = default;
    uint32_t frequency;
    uint32_t duration;
  };

  static Tone ToneOf(const AttributeSet& attributes);

  Tone tone_{.frequency = 800, .duration = 50};
};

// Asks the publisher to break into the debugger.
class OpsBreakMessageHandler final : public OpsMessageHandler {
 public:
  static constexpr char kTypeName[] = "BREAK";

  bool IsSame(const char* typeName, const AttributeSet& attributes) const override;
  bool Handle(const OpsEvent&) override { return true; }
};

// (message) Ends the process.
class OpsFailMessageHandler final : public OpsMessageHandler {
 public:
  static constexpr char kTypeName[] = "FAIL";

  // Shows the event's message.
  OpsFailMessageHandler() = default;
  explicit OpsFailMessageHandler(const AttributeSet& attributes);

  bool IsSame(const char* typeName, const AttributeSet& attributes) const override;
  bool Handle(const OpsEvent& event) override;

 private:
  TString message_;
};

// One line to the debugger.
class OpsLogToDebugOutputMessageHandler final : public OpsMessageHandler {
 public:
  static constexpr char kTypeName[] = "LOG_TO_DEBUG_OUTPUT";

  bool IsSame(const char* typeName, const AttributeSet& attributes) const override;
  bool Handle(const OpsEvent& event) override;
};

}  // namespace Util
