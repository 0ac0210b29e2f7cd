// Reporting a status: it becomes the last reported one of the process and is published as a FUNC_STATUS event.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "util/attribute_set.h"
#include "util/source_location.h"
#include "util/status.h"

namespace Util {

// From whichever thread reported last; Succeeded before the first report.
Status GetLastReportedStatus();

// Gives the status back: `return ReportStatus(FW_HERE, Status::NotFound());`
Status ReportStatus(const SourceLocation& location, const Status& status);

// The forms below move the location to `line`, put the status into `out` and give that.
Status& ReportStatus(SourceLocation& location, Status& out, const Status& status, uint32_t line);

// The message is formatted as by printf, and is empty when that fails.
[[gnu::format(gnu_printf, 5, 6)]] Status& MakeReportedStatus(SourceLocation& location, Status& out, int code,
                                                             uint32_t line, const char* format, ...);
[[gnu::format(gnu_printf, 6, 7)]] Status& MakeReportedStatus(SourceLocation& location, Status& out, int code,
                                                             uint32_t line, const AttributeSet& attributes,
                                                             const char* format, ...);
Status& MakeReportedStatusV(SourceLocation& location, Status& out, int code, uint32_t line, const char* format,
                            va_list arguments);
Status& MakeReportedStatusV(SourceLocation& location, Status& out, int code, uint32_t line,
                            const AttributeSet& attributes, const char* format, va_list arguments);

// Builds and reports a status in one statement:
//   return StatusBuilder(location, __LINE__).Make(status, Status::kNotFound, "No file %s", name);
class StatusBuilder {
 public:
  StatusBuilder(SourceLocation& location, uint32_t line) : StatusBuilder(location, Status::kFailed, line) {}
  // The code is for the calls that give none.
  StatusBuilder(SourceLocation& location, int code, uint32_t line) : location_(location), code_(code) {
    location.line = line;
  }

  [[gnu::format(gnu_printf, 4, 5)]] Status& Make(Status& out, int code, const char* format, ...) const;
  [[gnu::format(gnu_printf, 3, 4)]] Status& Make(Status& out, const char* format, ...) const;

  // These throw the reported status in an Exception.
  [[noreturn, gnu::format(gnu_printf, 3, 4)]] void Throw(int code, const char* format, ...) const;
  [[noreturn, gnu::format(gnu_printf, 2, 3)]] void Throw(const char* format, ...) const;

 private:
  Status& MakeV(Status& out, int code, const char* format, va_list arguments) const {
    return MakeReportedStatusV(location_, out, code, location_.line, format, arguments);
  }
  [[noreturn]] void ThrowV(int code, const char* format, va_list arguments) const;

  SourceLocation& location_;
  int code_;
};

}  // namespace Util
