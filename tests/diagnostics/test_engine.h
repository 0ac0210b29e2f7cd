#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "diagnostics/ops_context.h"
#include "diagnostics/subscription_manager.h"
#include "support/files.h"
#include "support/process.h"
#include "util/ops.h"

namespace Testing {

using Texts = std::vector<std::string>;

// A context with one scratch folder for subscription files and logs, and without the default subscriptions. It adds the
// handler RECORD, which notes its attribute "tag" and the message; with priority="true" it is a priority handler.
class TestEngine : public Util::OpsContext {
 public:
  TestEngine();
  ~TestEngine() override;

  void Start();
  // Replaces the subscriptions of the last call by these children of an OPS element.
  static void Subscribe(const std::string& elements);
  // What RECORD has noted since the last call.
  Texts Take();

  void GetSubscriptionFolder(Util::TString& out) override { out = folder.string().c_str(); }
  void GetLogFolder(Util::TString& out) override { out = (folder / "logs").string().c_str(); }
  void RegisterHandlerFactories(Util::OpsMessageHandlerManager* handlers) override;
  void AddDefaultSubscriptions(Util::OpsSubscriptionManager* subscriptions) override;

  const std::filesystem::path folder = MakeScratchFolder();
  bool withDefaults = false;
  // Runs inside RECORD.
  std::function<void(const Util::OpsEvent&)> onRecord;

 private:
  class Recorder;

  std::mutex lock_;
  Texts recorded_;
};

// From "src\print\spooler.cpp", line 57, in "bool Spool(int)", and without asking the masks.
bool Publish(const std::string& message, Util::OpsEventLevel level = Util::LVL_WARNING,
             Util::OpsEventType type = Util::MESSAGE);

// Saves a file in one step, as editors do.
void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

// False when the condition has not come true within 20 seconds.
bool Eventually(const std::function<bool()>& condition);

}  // namespace Testing
