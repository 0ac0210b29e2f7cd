#include "requestprocessor/usage/usage_tracker.h"

#include <sstream>
#include <utility>

#include <boost/property_tree/xml_parser.hpp>

#include "platform/com_types.h"
#include "platform/text.h"
#include "requestprocessor/usage/request_codes.h"
#include "requestprocessor/usage/xml_depth.h"

namespace {

// The reader runs on the client's stack, and a few thousand levels overflow that.
constexpr size_t kDeepestRequest = 256;
constexpr size_t kLongestRecord = 1023;
constexpr long kUsageEvent = 204;

std::string Field(std::string_view name, const std::string& value) { return std::string(name) + "=\"" + value + "\" "; }

std::string ApplicationFields(ISDK3rdPartyAppInfo& application) {
  using Info = ISDK3rdPartyAppInfo;
  const auto text = [&](auto getter) {
    Platform::Bstr value;
    return SUCCEEDED((application.*getter)(value.Put())) ? value.ToAnsi() : std::string();
  };
  const auto flag = [&](auto getter) {
    VARIANT_BOOL value = VARIANT_FALSE;
    return SUCCEEDED((application.*getter)(&value)) && value == VARIANT_TRUE ? "1" : "0";
  };
  std::string fields = Field("APP_NAME", text(&Info::get_AppName));
  fields += Field("APP_ID", text(&Info::get_AppID));
  fields += Field("APP_RUN_UNATTEND", flag(&Info::get_MayRunUnattended));
  fields += Field("APP_ALLOW_SENSITIVE", flag(&Info::get_MayReadSensitiveData));
  fields += Field("APP_CERT_ISSUER", text(&Info::get_CertificateIssuer));
  fields += Field("APP_DEV_NAME", text(&Info::get_DeveloperName));
  fields += Field("APP_SERIAL_NUM", text(&Info::get_SerialNumber));
  return fields;
}

}  // namespace

void UsageTracker::CountRequestTypes(BSTR request) noexcept try {
  std::string xml = Platform::ToAnsi(Platform::BstrView(request));
  if (IsNestedDeeperThan(xml, kDeepestRequest)) return;

  std::istringstream stream(std::move(xml));
  boost::property_tree::ptree document;
  boost::property_tree::read_xml(stream, document);
  if (const auto messages = document.get_child_optional("FWXML.FWXMLMsgsRq")) {
    // The pseudo-children for attributes and comments have no code either.
    for (const auto& child : *messages) CountRequestType(child.first);
  }
} catch (...) {
  // The host has answered the request; that we cannot read it changes nothing for the client.
}

void UsageTracker::CountRequestType(const std::string& name) {
  if (!RequestCodeOf(name).empty()) ++counts_[name];
}

void UsageTracker::ReportUsage(ISDK3rdPartyAppInfo* application, IUsageSink* sink, int64_t averageRequestSize,
                               int64_t averageResponseSize) noexcept try {
  if (!application) return;
  std::string record = "SDKUsageTracking\" " + ApplicationFields(*application) +
                       Field("AVERAGE_REQUEST_SIZE", std::to_string(averageRequestSize)) +
                       Field("AVERAGE_RESPONSE_SIZE", std::to_string(averageResponseSize));
  for (const auto& [name, count] : counts_) record += Field(RequestCodeOf(name), std::to_string(count));
  record += ' ';

  if (counts_.empty() || !sink) return;
  const Platform::Bstr text(std::string_view(record).substr(0, kLongestRecord));
  if (SUCCEEDED(sink->RecordEvent(kUsageEvent, text.Get()))) counts_.clear();
} catch (...) {
  // The counts stay for the next report.
}
