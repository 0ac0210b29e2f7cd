#pragma once

#include <cstdint>
#include <utility>

#include "platform/com_types.h"
#include "requestprocessor/sdk_string.h"

// The text by which a client names its session. It tells sessions apart and is no secret.
class SessionTicket {
 public:
  explicit SessionTicket(sdk_string baseText) : baseText_(std::move(baseText)) {}

  // Makes the ticket from the base text and the time, in seconds since 1970.
  const sdk_string& IssueTicket(int64_t issueTime);

  bool Matches(const sdk_string& text) const { return text == text_; }
  Platform::Bstr ToBstr() const { return Platform::Bstr(text_.str()); }

 private:
  sdk_string baseText_;
  sdk_string text_;
};
