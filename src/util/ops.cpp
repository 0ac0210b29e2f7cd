#include "util/ops.h"

#include <new>
#include <string>

#include "platform/last_error.h"
#include "platform/text.h"
#include "util/error_context.h"
#include "util/ops_engine.h"
#include "util/pending_ops_events.h"

namespace Util {
namespace {

// Handlers see this message like any other, but it never stops the program in the debugger.
constexpr std::string_view kCrashDumpMessage = "301 or 305 crash dump";

constinit std::atomic<bool> opsExists = false;

// Not through the memory manager, whose failures are published here.
std::string FormatOrEmpty(const char* format, va_list arguments) {
  try {
    return format ? Platform::FormatV(format, arguments) : std::string();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace

Ops::Ops() { opsExists = true; }

Ops* Ops::Instance() {
  // Waiting for another thread to make the object resets the last-error code, before any publish has saved it.
  const Platform::LastErrorGuard keepLastError;
  static Platform::Immortal<Ops> ops;
  return &*ops;
}

bool Ops::Exists() { return opsExists; }

bool Ops::IsTypeEnabled(OpsEventType type) const { return !active_ || OpsEngine::SubscribedMasks().Has(type); }

bool Ops::IsLevelEnabled(OpsEventLevel level) const { return !active_ || OpsEngine::SubscribedMasks().Has(level); }

bool Ops::PublishEvent(OpsEventType type, OpsEventLevel level, const SourceLocation& location, const char* message) {
  const ErrorContext errorContext;
  const OpsEvent event{type, level, location, message ? message : ""};
  if (active_) return OpsEngine::Dispatch(event) && event.message != kCrashDumpMessage;
  if (const auto breakRequested = OpsEngine::Forward(event)) return *breakRequested;
  PendingOpsEvents::Instance().Append(event);
  return false;
}

bool Ops::PublishFormatted(OpsEventType type, OpsEventLevel level, const SourceLocation& location, const char* format,
                           va_list arguments) {
  const ErrorContext errorContext;
  return PublishEvent(type, level, location, FormatOrEmpty(format, arguments).c_str());
}

bool Ops::Publish(uint8_t* breakRequested, uint32_t type, uint32_t level, const char* file, uint32_t line,
                  const char* function, const char* signature, const char* message, void*) {
  if (!active_) return false;
  const bool answer =
      PublishEvent(OpsEventType{type}, OpsEventLevel{level}, {file, line, function, signature}, message);
  if (breakRequested) *breakRequested = answer;
  return true;
}

void Ops::Message(const SourceLocation& location, OpsEventLevel level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  MessageV(location, level, format, arguments);
}

void Ops::MessageV(const SourceLocation& location, OpsEventLevel level, const char* format, va_list arguments) {
  if (format && IsTypeEnabled(MESSAGE) && IsLevelEnabled(level))
    PublishFormatted(MESSAGE, level, location, format, arguments);
}

bool Ops::Verify(bool condition, const char* conditionText, const char* file, uint32_t line, const char* function,
                 const char* signature) {
  if (!condition)
    OpsMessageContext(this, LVL_NA, VERIFY, file, line, function, signature).Publish("(%s) is false", conditionText);
  return condition;
}

void OpsMessageContext::Publish(const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  const Platform::ScopeExit end([&] { va_end(arguments); });
  PublishV(format, arguments);
}

void OpsMessageContext::PublishV(const char* format, va_list arguments) const {
  if (format && IsEnabled()) ops_->PublishFormatted(type_, level_, location_, format, arguments);
}

bool OpsAssertContext::Check(bool failed, const char*& format, va_list arguments) const {
  if (!failed || !ops_->IsTypeEnabled(type_)) return false;
  if (!format) format = "Assert/Verify failed with no error message";
  return ops_->PublishFormatted(type_, LVL_NA, location_, format, arguments);
}

OpsFunctionTracer::OpsFunctionTracer(const SourceLocation& location) : SourceLocation(location) {
  OpsMessageContext(LVL_NA, FUNC_ENTER, *this).Publish("Function Entered: %s", function);
}

OpsFunctionTracer::~OpsFunctionTracer() {
  try {
    OpsMessageContext(LVL_NA, FUNC_EXIT, *this).Publish("Function Exited: %s", function);
  } catch (...) {
    // A handler's exception would end the process from here.
  }
}

}  // namespace Util
