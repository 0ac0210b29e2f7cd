// Publishing diagnostics events, from any thread:
//   const OpsFunctionTracer tracer(FW_HERE);
//   if (!Verify(path != nullptr, "path != NULL", FW_HERE)) return false;
//   OpsMessageContext(LVL_NA, CHECKPOINT, FW_HERE).Publish("%s service starting...", name);
//
// An event goes to this module's handlers while the engine is active, else to the engine of another module of the
// process, else into PendingOpsEvents. The thread's last-error code survives (see ErrorContext). An exception from a
// handler reaches the publisher.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "platform/lifetime.h"
#include "util/ops_event.h"
#include "util/source_location.h"

namespace Util {

class OpsContext;

// How other modules of the process reach an engine. They rely on this being the only virtual function.
class IOpsBridge1 {
 public:
  // False, with `breakRequested` untouched, when the engine is not active.
  virtual bool Publish(uint8_t* breakRequested, uint32_t type, uint32_t level, const char* file, uint32_t line,
                       const char* function, const char* signature, const char* message, void* reserved) = 0;

 protected:
  ~IOpsBridge1() = default;
};

class Ops final : public IOpsBridge1 {
 public:
  // Made on first use and never destroyed.
  static Ops* Instance();
  static bool Exists();

  // These two are defined in diagnostics/. The module itself calls neither.
  // Installs the context's subscriptions, loads and watches its subscription files, offers the engine to the other
  // modules and replays the stored events. The context must last until Shutdown; a null one does nothing.
  void Initialize(OpsContext* context);
  // Stops dispatching and watching; the subscriptions stay. From now on an event that no other module takes is dropped.
  void Shutdown();

  bool IsActive() const { return active_; }
  // Null unless the engine has been started.
  OpsContext* GetContext() const { return context_; }

  // Whether such an event is worth formatting. While the engine is not active, every event is.
  bool IsTypeEnabled(OpsEventType type) const;
  bool IsLevelEnabled(OpsEventLevel level) const;

  // These publish without asking that. True when a handler asks to break into the debugger.
  bool PublishEvent(OpsEventType type, OpsEventLevel level, const SourceLocation& location, const char* message);
  bool PublishSimple(OpsEventType type, OpsEventLevel level, const SourceLocation& location, const char* message) {
    return PublishEvent(type, level, location, message);
  }
  // A text that cannot be formatted is published empty.
  bool PublishFormatted(OpsEventType type, OpsEventLevel level, const SourceLocation& location, const char* format,
                        va_list arguments);

  bool Publish(uint8_t* breakRequested, uint32_t type, uint32_t level, const char* file, uint32_t line,
               const char* function, const char* signature, const char* message, void* reserved) override;

  // A MESSAGE, when both that type and the level are enabled. A null format publishes nothing.
  [[gnu::format(gnu_printf, 4, 5)]] void Message(const SourceLocation& location, OpsEventLevel level,
                                                 const char* format, ...);
  void MessageV(const SourceLocation& location, OpsEventLevel level, const char* format, va_list arguments);

  // Gives the condition back, after publishing a VERIFY event when it is false.
  bool Verify(bool condition, const char* conditionText, const char* file, uint32_t line, const char* function,
              const char* signature);

 private:
  friend class Platform::Immortal<Ops>;
  Ops();

  std::atomic<bool> active_ = false;
  std::atomic<OpsContext*> context_ = nullptr;
};

inline bool Verify(bool condition, const char* conditionText, const SourceLocation& location) {
  return Ops::Instance()->Verify(condition, conditionText, location.file, location.line, location.function,
                                 location.signature);
}

// Publishes printf-style texts of one type and level from one place.
class OpsMessageContext {
 public:
  OpsMessageContext(OpsEventLevel level, OpsEventType type, const SourceLocation& location)
      : ops_(Ops::Instance()), level_(level), type_(type), location_(location) {}
  OpsMessageContext(Ops* ops, OpsEventLevel level, OpsEventType type, const char* file, uint32_t line,
                    const char* function, const char* signature)
      : ops_(ops), level_(level), type_(type), location_(file, line, function, signature) {}

  // Whether the type is enabled or, for a MESSAGE, the level. Ask before building a text by other means.
  bool IsEnabled() const { return ops_->IsTypeEnabled(type_) || (type_ == MESSAGE && ops_->IsLevelEnabled(level_)); }

  // Publishes when that is so. A null format publishes nothing.
  [[gnu::format(gnu_printf, 2, 3)]] void Publish(const char* format, ...) const;
  void PublishV(const char* format, va_list arguments) const;

 private:
  Ops* ops_;
  OpsEventLevel level_;
  OpsEventType type_;
  SourceLocation location_;
};

class OpsAssertContext {
 public:
  OpsAssertContext(Ops* ops, const SourceLocation& location, OpsEventType type = ASSERT)
      : ops_(ops), location_(location), type_(type) {}

  // Publishes the text of a failed check, replacing a null format. True when a handler asks to break.
  bool Check(bool failed, const char*& format, va_list arguments) const;

 private:
  Ops* ops_;
  SourceLocation location_;
  OpsEventType type_;
};

// Publishes FUNC_ENTER now and FUNC_EXIT when the scope ends.
class OpsFunctionTracer : public SourceLocation {
 public:
  explicit OpsFunctionTracer(const SourceLocation& location);
  OpsFunctionTracer(const OpsFunctionTracer&) = delete;
  OpsFunctionTracer& operator=(const OpsFunctionTracer&) = delete;
  ~OpsFunctionTracer();
};

}  // namespace Util
