#pragma once

#include "util/tstring.h"

namespace Util {

class OpsMessageHandlerManager;
class OpsSubscriptionManager;

// What a program tells the engine when it starts it (Ops::Initialize).
class OpsContext {
 public:
  virtual ~OpsContext() = default;

  // Where the *.ops files are.
  virtual void GetSubscriptionFolder(TString& folder) { folder.Empty(); }
  // Where log files with a bare name go. The file monitor's thread asks too.
  virtual void GetLogFolder(TString& folder) { folder.Empty(); }

  // The engine calls neither.
  virtual void ReservedHook3() {}
  virtual void ReservedHook4() {}

  virtual void RegisterHandlerFactories(OpsMessageHandlerManager*) {}
  virtual void RegisterFilterFactories(OpsSubscriptionManager*) {}

  // The group "Default": warnings and worse, and every CHECKPOINT, ASSERT, VERIFY and SEND_ERROR, go to Ops.log. A
  // fatal error then ends the process.
  virtual void AddDefaultSubscriptions(OpsSubscriptionManager* subscriptions);
};

// Runs the last three hooks in their order.
void ApplyOpsContext(OpsContext& context);

}  // namespace Util
