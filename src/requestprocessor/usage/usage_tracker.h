#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <map>
#include <string>

#include "idl/host.h"

// Counts the kinds of request that an application sends, and reports the counts to the host. None of this concerns the
// application, so failures are dropped.
class UsageTracker {
 public:
  // Counts the elements under FWXML/FWXMLMsgsRq. A request that is malformed or nested too deeply counts nothing.
  void CountRequestTypes(BSTR request) noexcept;
  // A name without a request code is ignored.
  void CountRequestType(const std::string& name);

  // Sends the record when something was counted. Counts that could not be sent stay for the next report. Either object
  // may be null.
  void ReportUsage(ISDK3rdPartyAppInfo* application, IUsageSink* sink, int64_t averageRequestSize,
                   int64_t averageResponseSize) noexcept;

 private:
  std::map<std::string, int32_t> counts_;
};
