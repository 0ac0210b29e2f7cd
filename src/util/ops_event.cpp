#include "util/ops_event.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "platform/text.h"

namespace Util {
namespace {

constexpr const char* kTypeNames[] = {
    "FUNC_ENTER", "FUNC_STATUS",      "FUNC_EXIT",   "ASSERT",        "VERIFY",          "MESSAGE",    "CHECKPOINT",
    "DUMP",       "OBJECT_CONSTRUCT", "OBJECT_COPY", "OBJECT_ASSIGN", "OBJECT_DESTRUCT", "SEND_ERROR", "DEPRECATED",
};
constexpr const char* kLevelNames[] = {
    "LVL_NA", "LVL_INFO_DETAIL", "LVL_INFO_SUMMARY", "LVL_WARNING", "LVL_ERROR", "LVL_SEVERE_ERROR", "LVL_FATAL_ERROR",
};
static_assert(std::size(kTypeNames) == kOpsEventTypeCount && std::size(kLevelNames) == kOpsEventLevelCount);

uint32_t IndexOf(std::span<const char* const> names, const char* name) {
  return static_cast<uint32_t>(std::find(names.begin(), names.end(), Platform::ViewOf(name)) - names.begin());
}

}  // namespace

OpsEventType OpsEventTypeFromName(const char* name) { return OpsEventType{IndexOf(kTypeNames, name)}; }

OpsEventLevel OpsEventLevelFromName(const char* name) { return OpsEventLevel{IndexOf(kLevelNames, name)}; }

const char* OpsEventTypeName(OpsEventType type) {
  return type < kOpsEventTypeCount ? kTypeNames[type] : "UNKNOWN OPS EVENT";
}

const char* OpsEventLevelName(OpsEventLevel level) {
  return level < kOpsEventLevelCount ? kLevelNames[level] : "UNKNOWN OPS EVENT LEVEL";
}

}  // namespace Util
