#include "requestprocessor/host/host_error.h"

#include <algorithm>
#include <cstdint>

#include "platform/com_types.h"
#include "platform/text.h"
#include "requestprocessor/sdk_error.h"
#include "requestprocessor/sdk_log.h"

namespace {

struct HostError {
  int64_t result;
  SdkError code;
  bool alsoForSubscriptions = false;
};

constexpr HostError kHostErrors[] = {
    {0x80042500, SDKERROR_XML_PARSE_ERROR, true},
    {0x80042501, SDKERROR_COULD_NOT_ACCESS_FW},
    {0x80042502, SDKERROR_OUT_OF_MEMORY, true},
    {0x80042503, SDKERROR_UNEXPECTED},
    {0x80042504, SDKERROR_ROLLBACK_NOT_SUPPORTED},
    {0x80042505, SDKERROR_COMPONENTS_NOT_INSTALLED, true},
    {0x80042506, SDKERROR_INTERNAL_ERROR, true},
    {0x80042507, SDKERROR_UNKNOWN_FWXML_VERSION, true},
    {0x80042508, SDKERROR_WRONG_API_FOR_MESSAGE_SET, true},
    {0x80042509, SDKERROR_FWXML_VERSION_NOT_SUPPORTED, true},
    {0x80042580, SDKERROR_FIRST_ACCESS_NOT_GRANTED},
    {0x80042581, SDKERROR_CERTIFICATE_INVALID},
    {FWW_E_NO_PERMISSION, SDKERROR_NO_PERMISSION},
    {0x80042583, SDKERROR_COULD_NOT_LOCK},
    {0x80042584, SDKERROR_INTERNAL_ERROR},
    {FWW_E_AUTO_LOGIN_NOT_ALLOWED, SDKERROR_AUTO_LOGIN_NOT_ALLOWED},
    {0x80042586, SDKERROR_CERTIFICATE_EXPIRED},
    {0x80042587, SDKERROR_USER_DENIED_ACCESS},
    {0x80042588, SDKERROR_SINGLE_USER_UNAVAILABLE},
    {0x80042589, SDKERROR_CERTIFICATE_REVOKED},
    {0x8004258C, SDKERROR_APP_LACKS_LUMAREK},
    {0x8004258D, SDKERROR_APP_LACKS_VESKO},
    {0x8004258E, SDKERROR_APP_LACKS_HALVORN},
    {0x8004258F, SDKERROR_APP_LACKS_CORVANTIS},
    {0x80042590, SDKERROR_REAUTHORIZATION_NEEDED},
    {0x80042591, SDKERROR_MULTI_USER_UNAVAILABLE},
    {0x80042592, SDKERROR_FLAVOR_WITHOUT_SDK},
    {0x80042594, SDKERROR_USER_ALREADY_LOGGED_IN},
    {0x80042595, SDKERROR_MULTIPLE_INSTANCES_RUNNING},
    {0x80042596, SDKERROR_FILE_OPEN_READ_ONLY},
    {0x80042763, SDKERROR_AUTO_LOGIN_FAILED},
    {0x80044415, SDKERROR_COMPLEX_PASSWORD_NEEDED},
    {0x8004050A, SDKERROR_FLAVOR_WITHOUT_SDK},
    {0x80040513, SDKERROR_OPEN_MODE_MISMATCH},
    {0x8004051E, SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE},
    {FWW_E_MODALSTATE, SDKERROR_MODAL_DIALOG},
    {0x8004052B, SDKERROR_OTHER_DATA_FILE_OPEN},
    {FWW_E_NOT_INITIALIZED, SDKERROR_FW_NOT_INITIALIZED},
    {RPC_E_SERVERFAULT, SDKERROR_INTERNAL_ERROR},
};

// Within this range the host's own description is fit to be shown to the user.
constexpr HRESULT kFirstDescribedError = 0x80040500;
constexpr HRESULT kLastDescribedError = 0x80042FFF;

const HostError* FindHostError(HRESULT hr) {
  const auto* row = std::ranges::find(kHostErrors, hr, [](const HostError& error) { return HRESULT(error.result); });
  return row == std::end(kHostErrors) ? nullptr : row;
}

// Gives the host's description, or an empty text. The text gets the description as the host wrote it, line breaks
// and all; only the log shows its control characters as escapes, so that it cannot make entries of its own there.
std::wstring LogHostError(HRESULT hr, std::string& text) {
  text += Platform::Format("%lx", hr);
  Platform::ComPtr<IErrorInfo> info;
  Platform::Bstr description;
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) {
    kProcessorLog.Error(text);
    return {};
  }
  if (FAILED(info->GetDescription(description.Put()))) {
    kProcessorLog.Error("error getting error text.");
    return {};
  }
  const std::string described = description.ToAnsi();
  kProcessorLog.Error(text + ", " + Platform::EscapeControlCharacters(described));
  text += ", " + described;
  return std::wstring(description.View());
}

HRESULT Post(SdkError code) { return PostSdkError(code, SdkErrorText(code)); }

}  // namespace

HRESULT ReportHostError(ErrorReporter& errors, HRESULT hr, std::string text, Site site) {
  const std::wstring description = LogHostError(hr, text);
  errors.SetLastErrorText(site, text);
  if (const HostError* known = FindHostError(hr)) return Post(known->code);
  if (!description.empty() && hr >= kFirstDescribedError && hr <= kLastDescribedError) {
    return PostSdkError(SDKERROR_HOST_MESSAGE, description);
  }
  return Post(SDKERROR_UNEXPECTED);
}

HRESULT ReportSubscriptionHostError(HRESULT hr, std::string text) {
  LogHostError(hr, text);
  const HostError* known = FindHostError(hr);
  return Post(known && known->alsoForSubscriptions ? known->code : SDKERROR_UNEXPECTED);
}
