#include "diagnostics/ops_bridge.h"

#include <tuple>

namespace Util {

// Without the record, this module keeps its events to itself.
OpsBridgeLink::OpsBridgeLink() { std::ignore = record_.Open("Varnik::Fenwold::Ops::OpsBridge"); }

void OpsBridgeLink::Register(IOpsBridge1* engine) {
  static const Platform::ScopeExit atUnload([this] { WithdrawAtUnload(); });
  if (const SharedMemoryBlock::Lock lock(record_); lock) Write(engine);
}

void OpsBridgeLink::Unregister() {
  if (const SharedMemoryBlock::Lock lock(record_); lock) Write(nullptr);
}

bool OpsBridgeLink::Forward(const OpsEvent& event, uint8_t& breakRequested) const {
  const SharedMemoryBlock::Lock lock(record_);
  IOpsBridge1* const engine = lock && record_->registered ? record_->engine.load() : nullptr;
  const SourceLocation& place = event.location;
  return engine && engine->Publish(&breakRequested, event.type, event.level, place.file, place.line, place.function,
                                   place.signature, event.message, nullptr);
}

void OpsBridgeLink::Write(IOpsBridge1* engine) {
  record_->engine = engine;
  record_->registered = engine != nullptr;
  ownEngine_ = engine;
}

// The one wait under the loader lock: it is short, and lets a forwarded event leave this module's code. The record is
// cleared even without the mutex, for it is about to point at nothing.
void OpsBridgeLink::WithdrawAtUnload() {
  if (!ownEngine_) return;
  const SharedMemoryBlock::Lock lock(record_);
  if (record_->engine == ownEngine_) Write(nullptr);
}

}  // namespace Util
