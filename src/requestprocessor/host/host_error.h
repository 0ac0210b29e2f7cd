// The host's failures, and what the client is told for them.
#pragma once

#include "platform/windows.h"

#include <string>

#include "requestprocessor/sdk_error.h"

// Those that the request processor acts on.
constexpr HRESULT FWW_E_MODALSTATE = 0x8004051F;
constexpr HRESULT FWW_E_NOT_INITIALIZED = 0x8004052F;
constexpr HRESULT FWW_E_NO_PERMISSION = 0x80042582;
constexpr HRESULT FWW_E_AUTO_LOGIN_NOT_ALLOWED = 0x80042585;

// Both append the HRESULT and the host's description (the thread's error information) to the text and log that. They
// post the SDK error that stands for the failure and give its HRESULT. ReportHostError also keeps the site's text,
// followed by that text, as the last error; subscriptions leave none. Only the log shows the description's control
// characters as escapes.
[[nodiscard]] HRESULT ReportHostError(ErrorReporter& errors, HRESULT hr, std::string text, Site site);
[[nodiscard]] HRESULT ReportSubscriptionHostError(HRESULT hr, std::string text);
