#include "diagnostics/filters.h"

#include "platform/windows.h"

#include "platform/text.h"
#include "settings/rerouted_ini_functions.h"
#include "util/ops.h"

namespace Util {
namespace {

// The places that logs and filters know these two by; they do not follow this file.
constexpr uint32_t kUnknownTypeLine = 66;
constexpr int kIniReadLine = 72;

constexpr size_t kIniValueSize = 1024;

// Messages at that level and above.
OpsMasks MessagesFrom(OpsEventLevel level) {
  return {1u << MESSAGE, level < kOpsEventLevelCount ? kAllMasks.levels >> level << level : 0};
}

}  // namespace

bool NumLockFilter::Matches(const OpsEvent&) const { return GetAsyncKeyState(VK_NUMLOCK) < 0; }

EventTypeFilter::EventTypeFilter(const AttributeSet& attributes)
    : EventTypeFilter(attributes.GetString("type").CStr()) {
  if (type_ < kOpsEventTypeCount) return;
  const SourceLocation here("src\\eventtypefilter", kUnknownTypeLine, "Util::EventTypeFilter::EventTypeFilter",
                            "__cdecl Util::EventTypeFilter::EventTypeFilter(const class Util::AttributeSet &)");
  OpsMessageContext(LVL_INFO_DETAIL, MESSAGE, here)
      .Publish("Error in EVENT_TYPE_FILTER: \"%s\" is not a valid event type\n",
               Platform::EscapeControlCharactersAndQuotes(attributes.GetString("type").CStr()).c_str());
}

OpsMasks EventTypeFilter::GetMasks() const {
  if (type_ == MESSAGE) return MessagesFrom(LVL_INFO_DETAIL);
  return {type_ < kOpsEventTypeCount ? 1u << type_ : 0, 0};
}

bool LevelFilter::Matches(const OpsEvent& event) const {
  return static_cast<int32_t>(event.level) >= static_cast<int32_t>(level_);
}

OpsMasks LevelFilter::GetMasks() const { return level_ == LVL_NA ? kAllMasks : MessagesFrom(level_); }

bool RegexFilter::Matches(const OpsEvent& event) const {
  const char* const text = GetMatchText(event);
  return text && expression_.OccursIn(text, /*ignoreCase=*/true);
}

INIValueFilter::INIValueFilter(TString fileName, TString group, TString key, TString expectedValue)
    : fileName_(std::move(fileName)),
      group_(std::move(group)),
      key_(std::move(key)),
      expectedValue_(std::move(expectedValue)) {}

INIValueFilter::INIValueFilter(const AttributeSet& attributes)
    : INIValueFilter(attributes.GetString("file_name"), attributes.GetString("group"), attributes.GetString("key"),
                     attributes.GetString("expected_value")) {}

bool INIValueFilter::Matches(const OpsEvent&) const {
  char value[kIniValueSize] = "";
  _UtilGetPrivateProfileString(group_.CStr(), key_.CStr(), "", value, sizeof value, fileName_.CStr(),
                               "src\\inivaluefilter", kIniReadLine);
  return !Platform::EqualsNoCase(value, expectedValue_);
}

}  // namespace Util
