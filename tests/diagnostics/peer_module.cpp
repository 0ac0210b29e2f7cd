// Another module of the process, with a copy of the framework that is all its own.

#include "diagnostics/ops_context.h"
#include "diagnostics/subscription_manager.h"
#include "util/ops.h"

namespace {

// Asks for a break at every event.
class BreakingContext : public Util::OpsContext {
  void AddDefaultSubscriptions(Util::OpsSubscriptionManager* subscriptions) override {
    subscriptions->AddSubscription("Peer", "BREAK", {});
  }
};

}  // namespace

extern "C" __declspec(dllexport) bool PeerPublish(const char* message) {
  return Util::Ops::Instance()->PublishEvent(Util::MESSAGE, Util::LVL_ERROR, {"peer.cpp", 7, "Send", "void Send()"},
                                             message);
}

extern "C" __declspec(dllexport) void PeerStartEngine() {
  static BreakingContext context;
  Util::Ops::Instance()->Initialize(&context);
}
