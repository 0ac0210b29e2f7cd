#include "requestprocessor/sdk_error.h"

#include "idl/fwxmlrp2.h"
#include "platform/module.h"
#include "platform/text.h"
#include "requestprocessor/build_stamp.h"
#include "requestprocessor/sdk_log.h"

namespace {

constexpr UINT kFirstMessageId = 1024;
constexpr size_t kLongestLastError = 4095;

constexpr HRESULT ResultOf(SdkError code) { return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, kFirstMessageId + code); }

std::string WithCause(std::string_view text, HRESULT cause) {
  return std::string(text) + (cause == S_OK ? "" : Platform::Format(" hr = %lx", cause));
}

// A description may end in a slot for one more sentence.
std::wstring FillSlot(std::wstring description, const std::string& sentence) {
  constexpr std::wstring_view kSlot = L" %s";
  if (!description.ends_with(kSlot)) return description;
  description.resize(description.size() - kSlot.size());
  return sentence.empty() ? description : description + L' ' + Platform::ToWide(sentence);
}

const char* ReleaseOf(short versionCode) {
  constexpr std::pair<short, const char*> kReleases[] = {
      {10, "2002"}, {11, "2002 Corvantis Edtion"}, {12, "2003"},
      {13, "2004"}, {14, "2004 Corvantis Edtion"}, {15, "2005"},
      {16, "2006"},
  };
  for (const auto& [code, name] : kReleases) {
    if (code == versionCode) return name;
  }
  return "2007";
}

std::string_view WholeCharacters(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = 0;
  for (size_t next = 0; next <= limit; next += IsDBCSLeadByte(text[next]) ? 2 : 1) end = next;
  return text.substr(0, end);
}

}  // namespace

std::optional<SdkError> SdkErrorOf(HRESULT hr) {
  if (hr <= ResultOf(SDKERROR_XML_PARSE_ERROR) || hr > ResultOf(SDK_ERROR_MULTIPLE_SKU_INSTANCE_NOT_ALLOWED)) return {};
  return static_cast<SdkError>(HRESULT_CODE(hr) - kFirstMessageId);
}

HRESULT PostSdkError(SdkError code, const std::wstring& description) {
  Platform::PostErrorInfo(CLSID_RequestProcessor3, IID_IRequestProcessor3, description);
  return ResultOf(code);
}

std::wstring SdkErrorText(SdkError code) {
  return Platform::LoadResourceString(Platform::ThisModule(), kFirstMessageId + code).value_or(L"Unknown Error");
}

std::string Site::Text(std::string_view detail) const {
  return Platform::Format("%s ; Line: %d ; Msg: ", BuildStamp().c_str(), line).append(message).append(detail);
}

HRESULT ErrorReporter::ReportSdkError(SdkError code, std::string_view text, HRESULT cause) const {
  if (code <= 0) return S_OK;
  kProcessorLog.Error(WithCause(text, cause));
  return PostSdkError(code, FillSlot(SdkErrorText(code), dataFileVersionMessage_));
}

HRESULT ErrorReporter::Fail(SdkError code, std::string_view text, Site site, HRESULT cause) {
  SetLastErrorText(site, WithCause(text, cause));
  return ReportSdkError(code, text, cause);
}

HRESULT ErrorReporter::FailAfter(std::string_view call, SdkError code, std::string_view text, HRESULT cause) {
  Keep(lastError_ + " - Failed on call to " + std::string(call) + " - " + WithCause(text, cause));
  return ReportSdkError(code, text, cause);
}

HRESULT ErrorReporter::FailLoggingSite(SdkError code, std::string_view text, Site site, std::string_view detail) {
  const HRESULT hr = ReportSdkError(code, text);
  const std::string siteText = site.Text(detail);
  kProcessorLog.Error(siteText);
  Keep(siteText);
  return hr;
}

HRESULT ErrorReporter::FailOnException(HRESULT hr, Site site, std::string_view line,
                                       std::optional<std::string_view> detail) {
  kProcessorLog.Error(Platform::EscapeControlCharacters(line));
  SetLastErrorText(site, detail.value_or(line));
  return hr;
}

void ErrorReporter::MakeDataFileVersionMessage(short versionCode) {
  dataFileVersionMessage_ =
      Platform::Format("You need Fenwold %s to open the provided data file.", ReleaseOf(versionCode));
}

void ErrorReporter::SetLastErrorText(Site site, std::string_view detail) { Keep(site.Text(detail)); }

void ErrorReporter::Keep(std::string_view text) {
  if (!text.empty()) lastError_ = WholeCharacters(text, kLongestLastError);
}

Platform::ComError CurrentComError() {
  try {
    throw;
  } catch (const Platform::ComError& error) {
    return error;
  } catch (...) {
    return Platform::ComError(Platform::ResultOfCurrentException());
  }
}

std::string DescribeComError(const Platform::ComError& error) {
  const std::string text = error.Description().empty() ? error.Message() : Platform::ToAnsi(error.Description());
  return text.empty() ? kNoErrorInformation : text;
}
