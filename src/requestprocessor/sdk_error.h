// How a failure reaches the client: as an HRESULT with COM error information, an E line in the SDK log and the text
// that GetFWLastError gives. Each kind of failure has its call:
//
// - An SDK error of the request processor's own: ErrorReporter::ReportSdkError logs and posts it, and leaves the
//   last-error text as it is. Fail also keeps the site's text, followed by the logged one, as the last error;
//   FailAfter keeps the text that an earlier step left in front of its own; FailLoggingSite also writes the site's
//   text to the log.
// - A failed host call: ReportHostError (host/host_error.h) translates the host's HRESULT into an SDK error;
//   ReportSubscriptionHostError does so for subscriptions, which leave no last-error text.
// - An exception that ends a call: ErrorReporter::FailOnException. Subscriptions only log it.
// - A site's text alone: SetLastErrorText, after the call's own log line, if it has one. It serves a result that is no
//   SDK error, such as a forwarded call's or the caller check's, and goes beside ReportSdkError where the site's text
//   does not repeat the logged one.
// - A connection or session change asked for inside another: AsTransition (com_method.h) logs it alone and answers
//   RPC_E_CALL_REJECTED, with no site and no SDK error.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com_error.h"
#include "platform/com_ptr.h"

// Error N has the HRESULT 0x80040400 + N, and its description is entry 1024 + N of the string table. Error 0 is never
// the request processor's own: only the host-error table gives it, for a request that the host could not parse.
enum SdkError : int {
  SDKERROR_XML_PARSE_ERROR = 0,
  SDKERROR_COULD_NOT_ACCESS_FW = 1,
  SDKERROR_UNEXPECTED = 2,
  SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE = 3,
  SDKERROR_FW_DOES_NOT_SUPPORT_SDK = 4,
  SDKERROR_COMPONENTS_NOT_INSTALLED = 5,
  SDKERROR_UNKNOWN_DATA_FILE_VERSION = 6,
  SDKERROR_INCOMPLETE_INSTALLATION = 7,
  SDKERROR_COULD_NOT_START_FW = 8,
  SDKERROR_FW_AND_DATAFILE_VERSIONS_DONT_MATCH = 9,
  SDKERROR_OTHER_DATA_FILE_OPEN = 10,
  SDKERROR_ERROR_GETTING_COMPANY_FILE_NAME = 11,
  SDKERROR_NO_SESSION = 12,
  SDKERROR_INVALID_TICKET = 13,
  SDKERROR_OUT_OF_MEMORY = 14,
  SDKERROR_NO_CONNECTION = 15,
  SDKERROR_OPEN_MODE_MISMATCH = 16,
  SDKERROR_SESSION_ALREADY_BEGUN = 17,
  SDKERROR_CONNECTION_ALREADY_OPEN = 18,
  SDKERROR_ROLLBACK_NOT_SUPPORTED = 19,
  SDKERROR_MODAL_DIALOG = 20,
  SDKERROR_MISSING_APP_NAME = 21,
  SDKERROR_MISSING_DATA_FILE_NAME = 22,
  SDKERROR_NO_DATA_FILE_OPEN = 23,
  SDKERROR_FIRST_ACCESS_NOT_GRANTED = 24,
  SDKERROR_CERTIFICATE_INVALID = 25,
  SDKERROR_NO_PERMISSION = 26,
  SDKERROR_COULD_NOT_LOCK = 27,
  SDKERROR_INTERNAL_ERROR = 28,
  SDKERROR_AUTO_LOGIN_NOT_ALLOWED = 29,
  SDKERROR_CERTIFICATE_EXPIRED = 30,
  SDKERROR_FLAVOR_WITHOUT_SDK = 31,
  SDKERROR_USER_DENIED_ACCESS = 32,
  SDKERROR_HOST_MESSAGE = 33,
  SDKERROR_SINGLE_USER_UNAVAILABLE = 34,
  SDKERROR_UNKNOWN_FWXML_VERSION = 35,
  SDKERROR_FW_NOT_INITIALIZED = 36,
  SDKERROR_INVALID_PARAMETER = 37,
  SDKERROR_SCRIPTS_NOT_ALLOWED = 38,
  SDKERROR_FWXML_VERSION_NOT_SUPPORTED = 40,
  SDKERROR_WRONG_API_FOR_MESSAGE_SET = 41,
  SDKERROR_NOT_FROM_REMOTE = 42,
  SDKERROR_UNAVAILABLE_IN_THIS_FW = 43,
  SDKERROR_CERTIFICATE_REVOKED = 44,
  SDKERROR_UI_LAUNCH_TIMED_OUT = 45,
  SDKERROR_NOT_DURING_SESSION = 46,
  SDKERROR_CONNECTION_TYPE_NOT_FOUND = 47,
  SDKERROR_AUTO_LOGIN_FAILED = 48,
  SDKERROR_APP_LACKS_LUMAREK = 49,
  SDKERROR_APP_LACKS_VESKO = 50,
  SDKERROR_APP_LACKS_HALVORN = 51,
  SDKERROR_APP_LACKS_CORVANTIS = 52,
  SDKERROR_REAUTHORIZATION_NEEDED = 53,
  SDKERROR_MULTI_USER_UNAVAILABLE = 54,
  SDKERROR_USER_ALREADY_LOGGED_IN = 55,
  SDKERROR_MULTIPLE_INSTANCES_RUNNING = 56,
  SDKERROR_FILE_OPEN_READ_ONLY = 57,
  SDKERROR_COMPLEX_PASSWORD_NEEDED = 64,
  SDK_ERROR_MULTIPLE_SKU_INSTANCE_NOT_ALLOWED = 65,
};

// The SDK error that an HRESULT stands for, if any. That of error 0 stands for none.
std::optional<SdkError> SdkErrorOf(HRESULT hr);

// Sets the thread's error information and gives the error's HRESULT.
[[nodiscard]] HRESULT PostSdkError(SdkError code, const std::wstring& description);
std::wstring SdkErrorText(SdkError code);

// A numbered failure point. Its number and message identify it to clients and support staff, and do not follow the
// source.
//
// Every text that a client or the log shows stays word for word as clients and support staff know it, misspellings,
// double blanks and missing stops included, for they match on it: the site messages, the log lines, and the
// descriptions in the string table of module/fwxmlrp2.rc.
struct Site {
  int line;
  std::string_view message;

  // "<build time> ; Line: <line> ; Msg: <message><detail>"
  std::string Text(std::string_view detail = {}) const;
};

// Reports the failures of one request-processor object and keeps its last-error text.
class ErrorReporter {
 public:
  // Logs the text, with the cause if there is one, and posts the error. A code below 1 does nothing and gives S_OK.
  [[nodiscard]] HRESULT ReportSdkError(SdkError code, std::string_view text, HRESULT cause = S_OK) const;
  // Also keeps the site's text, followed by the logged one, as the last error.
  [[nodiscard]] HRESULT Fail(SdkError code, std::string_view text, Site site, HRESULT cause = S_OK);
  // The same for a failure that follows from an earlier one: the last-error text so far stays in front.
  [[nodiscard]] HRESULT FailAfter(std::string_view call, SdkError code, std::string_view text, HRESULT cause);
  // Reports the error, then writes the site's text, followed by `detail`, to the log and keeps it as the last error.
  [[nodiscard]] HRESULT FailLoggingSite(SdkError code, std::string_view text, Site site, std::string_view detail = {});
  // Logs the line that describes the exception, with its control characters shown as escapes because it holds the
  // host's words, and keeps the site's text, followed by `detail` or else by the line as it is, as the last error.
  // Gives `hr`.
  [[nodiscard]] HRESULT FailOnException(HRESULT hr, Site site, std::string_view line,
                                        std::optional<std::string_view> detail = {});

  // From now on the error about mismatched versions names the release that can open such a file.
  void MakeDataFileVersionMessage(short versionCode);

  const std::string& LastErrorText() const { return lastError_; }
  void ClearLastError() { lastError_.clear(); }
  // A long text is cut to 4095 bytes.
  void SetLastErrorText(Site site, std::string_view detail = {});

 private:
  // An empty text changes nothing.
  void Keep(std::string_view text);

  std::string lastError_;
  std::string dataFileVersionMessage_;
};

// Carries the error information of a failed call across the COM calls made in its scope.
class PreserveErrorInfo {
 public:
  explicit PreserveErrorInfo(HRESULT hr) {
    if (FAILED(hr)) GetErrorInfo(0, info_.Put());
  }
  PreserveErrorInfo(const PreserveErrorInfo&) = delete;
  PreserveErrorInfo& operator=(const PreserveErrorInfo&) = delete;
  ~PreserveErrorInfo() {
    if (info_) SetErrorInfo(0, info_.Get());
  }

 private:
  Platform::ComPtr<IErrorInfo> info_;
};

// A holder of host objects that may still be in scope when a failure is reported. Releasing an object of another
// process is a call like any other, and would wipe the error information on its way to the client.
template <class Holder>
class ErrorSafe : public Holder {
 public:
  ErrorSafe(Holder held = {}) : Holder(std::move(held)) {}
  ~ErrorSafe() {
    const PreserveErrorInfo errorInfo(E_FAIL);
    Holder::operator=({});
  }
};

inline constexpr char kNoErrorInformation[] = "No additional error information.";

// The exception being handled, whatever its type.
Platform::ComError CurrentComError();

// Its own description, or else the system's message for its code.
std::string DescribeComError(const Platform::ComError& error);
