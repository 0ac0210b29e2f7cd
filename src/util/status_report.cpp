#include "util/status_report.h"

#include <memory>
#include <mutex>

#include "platform/last_error.h"
#include "platform/lifetime.h"
#include "util/cstring.h"
#include "util/exception.h"
#include "util/memory_manager.h"
#include "util/ops.h"

namespace Util {
namespace {

class LastReportedStatus {
 public:
  static LastReportedStatus& Instance() {
    const Platform::LastErrorGuard keepLastError;
    static Platform::Immortal<LastReportedStatus> last;
    return *last;
  }

  Status Get() {
    const std::lock_guard lock(lock_);
    return status_;
  }

  void Set(const Status& status) {
    // Waiting for the lock is a system call, between the reporter's failed call and its caller's GetLastError.
    const Platform::LastErrorGuard keepLastError;
    const std::lock_guard lock(lock_);
    status_ = status;
  }

 private:
  std::mutex lock_;
  Status status_ = Status::Succeeded();
};

Status FormatStatus(int code, const char* format, va_list arguments) {
  const Platform::LastErrorGuard keepLastError;
  const std::unique_ptr<char, FreePtrDeleter> message(StrVFormatAlloc(format, arguments));
  return Status(code, message.get());
}

}  // namespace

Status GetLastReportedStatus() { return LastReportedStatus::Instance().Get(); }

Status ReportStatus(const SourceLocation& location, const Status& status) {
  LastReportedStatus::Instance().Set(status);
  if (Ops::Instance()->IsTypeEnabled(FUNC_STATUS)) {
    OpsMessageContext(LVL_NA, FUNC_STATUS, location)
        .Publish("Status Reported: %s, function = %s, signature = %s", status.GetText().CStr(), location.function,
                 location.signature);
  }
  return status;
}

Status& ReportStatus(SourceLocation& location, Status& out, const Status& status, uint32_t line) {
  location.line = line;
  return out = ReportStatus(location, status);
}

Status& MakeReportedStatusV(SourceLocation& location, Status& out, int code, uint32_t line, const char* format,
                            va_list arguments) {
  return ReportStatus(location, out, FormatStatus(code, format, arguments), line);
}

Status& MakeReportedStatusV(SourceLocation& location, Status& out, int code, uint32_t line,
                            const AttributeSet& attributes, const char* format, va_list arguments) {
  Status status = FormatStatus(code, format, arguments);
  status.SetAttributes(attributes);
  return ReportStatus(location, out, status, line);
}

Status& MakeReportedStatus(SourceLocation& location, Status& out, int code, uint32_t line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  return MakeReportedStatusV(location, out, code, line, format, arguments);
}

Status& MakeReportedStatus(SourceLocation& location, Status& out, int code, uint32_t line,
                           const AttributeSet& attributes, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  return MakeReportedStatusV(location, out, code, line, attributes, format, arguments);
}

Status& StatusBuilder::Make(Status& out, int code, const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  return MakeV(out, code, format, arguments);
}

Status& StatusBuilder::Make(Status& out, const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  return MakeV(out, code_, format, arguments);
}

void StatusBuilder::Throw(int code, const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  ThrowV(code, format, arguments);
}

void StatusBuilder::Throw(const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  ThrowV(code_, format, arguments);
}

void StatusBuilder::ThrowV(int code, const char* format, va_list arguments) const {
  Status status;
  throw Exception(MakeV(status, code, format, arguments));
}

}  // namespace Util
