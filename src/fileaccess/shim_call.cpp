#include "fileaccess/shim_call.h"

#include <cstdarg>

#include "platform/last_error.h"
#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/ops.h"

namespace Util {

using Platform::Format;
using Platform::FormatV;

// The paths, the details (the caller's arguments in our fixed wording) and the source file come from the caller, and
// must neither break an event's line nor close one of its quoted fields.
std::string ShimCall::Shown(std::string_view callersText) {
  return Platform::EscapeControlCharactersAndQuotes(callersText);
}

TString ShimCall::Request(const char* path, const char* detailFormat, ...) const {
  va_list arguments;
  va_start(arguments, detailFormat);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  const Route route(path);
  if (WantsRequests()) PublishRequest(Describe(route, FormatV(detailFormat, arguments)));
  return route.redirected;
}

TString ShimCall::RequestAs(const char* role, const char* path) const {
  const Route route(path);
  if (WantsRequests()) PublishRequest(DescribeAs(role, route));
  return route.redirected;
}

void ShimCall::PublishAnnouncement(const std::string& call) const {
  PublishRequest(Format(",%s%s on line %s-%d", name_, call.c_str(), Shown(sourceFile_).c_str(), line_));
}

std::string ShimCall::Describe(const Route& route, const std::string& detail) const {
  return Format(R"(,%s, Original,"%s",Redirected ,"%s" ,%s  source, %s,line, %d)", name_,
                Shown(route.requested.CStr()).c_str(), Shown(route.redirected.CStr()).c_str(), Shown(detail).c_str(),
                Shown(sourceFile_).c_str(), line_);
}

std::string ShimCall::DescribeAs(const char* role, const Route& route) const {
  return Format(R"(,%s, %s Original,"%s", %s Redirected ,"%s" ,, ,  source, %s,line, %d)", name_, role,
                Shown(route.requested.CStr()).c_str(), role, Shown(route.redirected.CStr()).c_str(),
                Shown(sourceFile_).c_str(), line_);
}

bool ShimCall::WantsRequests() const { return OpsMessageContext(LVL_INFO_DETAIL, MESSAGE, location_).IsEnabled(); }

void ShimCall::PublishRequest(const std::string& text) const {
  OpsMessageContext(LVL_INFO_DETAIL, MESSAGE, location_).Publish("%s", text.c_str());
}

void ShimCall::PublishCheckpoint(const std::string& text) const {
  OpsMessageContext(LVL_NA, CHECKPOINT, location_).Publish("%s", text.c_str());
}

void ShimCall::PublishFailure(const Route& route) const {
  const Platform::LastErrorGuard keepLastError;
  const auto error = static_cast<int>(GetLastError());
  if (!Ops::Instance()->IsTypeEnabled(CHECKPOINT)) return;
  PublishCheckpoint(Describe(route, kNoDetail) + Format(", Error:%d", error));
}

void ShimCall::PublishFailure(const char* sourceRole, const Route& from, const Route& to) const {
  const Platform::LastErrorGuard keepLastError;
  const auto error = static_cast<int>(GetLastError());
  if (!Ops::Instance()->IsTypeEnabled(CHECKPOINT)) return;
  PublishCheckpoint(DescribeAs(sourceRole, from));
  PublishCheckpoint(DescribeAs("new", to));
  PublishCheckpoint(Format(" -- failed:%d", error));
}

}  // namespace Util
