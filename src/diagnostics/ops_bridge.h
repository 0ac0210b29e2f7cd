// Several modules of a process can each carry this framework. One starts its engine and registers it in a shared
// record; the others forward their events to it. The record's name and layout are a contract with those modules.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "diagnostics/shared_memory.h"
#include "diagnostics/singleton.h"
#include "util/ops.h"

namespace Util {

struct OpsBridge {
  std::atomic<uint32_t> registered;
  uint32_t reserved;
  std::atomic<IOpsBridge1*> engine;
  uint8_t reservedTail[152];
};
static_assert(sizeof(OpsBridge) == 168 && offsetof(OpsBridge, engine) == 8);

// This module's hold on the record. Whatever needs the record's mutex gives up silently after a second.
class OpsBridgeLink final : public Singleton<OpsBridgeLink> {
 public:
  // The registration ends by itself when this module unloads.
  void Register(IOpsBridge1* engine);
  // Clears the record, whatever engine it names.
  void Unregister();

  bool IsEngineRegistered() const { return record_.IsValid() && record_->registered != 0; }

  // False when no engine took the event. The engine's handlers run while this thread holds the mutex.
  bool Forward(const OpsEvent& event, uint8_t& breakRequested) const;

 private:
  friend class Platform::Immortal<OpsBridgeLink>;
  OpsBridgeLink();

  void Write(IOpsBridge1* engine);
  void WithdrawAtUnload();

  SharedMemory<OpsBridge> record_{SharingScope::Process};
  std::atomic<IOpsBridge1*> ownEngine_ = nullptr;  // while this module has it registered
};

}  // namespace Util
