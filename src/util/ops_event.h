// What a diagnostics event is. The numbers travel between modules, and the names are those of subscription files.
#pragma once

#include <cstdint>

#include "util/source_location.h"

namespace Util {

enum OpsEventType : uint32_t {
  FUNC_ENTER,
  FUNC_STATUS,
  FUNC_EXIT,
  ASSERT,
  VERIFY,
  MESSAGE,
  CHECKPOINT,
  DUMP,
  OBJECT_CONSTRUCT,
  OBJECT_COPY,
  OBJECT_ASSIGN,
  OBJECT_DESTRUCT,
  SEND_ERROR,
  DEPRECATED,
  kOpsEventTypeCount,
};

// In rising severity.
enum OpsEventLevel : uint32_t {
  LVL_NA,
  LVL_INFO_DETAIL,
  LVL_INFO_SUMMARY,
  LVL_WARNING,
  LVL_ERROR,
  LVL_SEVERE_ERROR,
  LVL_FATAL_ERROR,
  kOpsEventLevelCount,
};

// Names are case-sensitive. An unknown one gives the count.
OpsEventType OpsEventTypeFromName(const char* name);
OpsEventLevel OpsEventLevelFromName(const char* name);
const char* OpsEventTypeName(OpsEventType type);
const char* OpsEventLevelName(OpsEventLevel level);

// An event on its way. The message is the publisher's, and never null.
struct OpsEvent {
  OpsEventType type;
  OpsEventLevel level;
  SourceLocation location;
  const char* message;
};

// Sets of types and of levels: bit n stands for the value n.
struct OpsMasks {
  bool Has(OpsEventType type) const { return type < kOpsEventTypeCount && (types >> type & 1); }
  bool Has(OpsEventLevel level) const { return level < kOpsEventLevelCount && (levels >> level & 1); }

  uint32_t types = 0;
  uint32_t levels = 0;
};

}  // namespace Util
