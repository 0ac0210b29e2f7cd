// Starting and stopping the engine that util/ops.h declares.

#include <memory>
#include <mutex>
#include <vector>

#include "diagnostics/ops_bridge.h"
#include "diagnostics/ops_context.h"
#include "diagnostics/subscription_file_manager.h"
#include "fileaccess/directories.h"
#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/ops.h"
#include "util/pending_ops_events.h"

namespace Util {
namespace {

constexpr std::string_view kExtension = "ops";

struct Lifecycle {
  std::recursive_mutex lock;  // recursive, because starting runs the context's hooks and handlers
  std::vector<std::unique_ptr<OpsSubscriptionFileManager>> files;
};

Lifecycle& State() {
  static Platform::Immortal<Lifecycle> state;
  return *state;
}

// A search also finds longer extensions, by way of their short names.
bool IsSubscriptionFile(const TString& path) {
  return path.Length() > kExtension.size() && Platform::EqualsNoCase(path.Right(kExtension.size()), kExtension);
}

void LoadSubscriptionFiles(OpsContext& context) {
  TString folder;
  context.GetSubscriptionFolder(folder);
  std::vector<TString> paths;
  FileSystem::FindFiles((folder + "\\*.ops").CStr(), paths);
  for (const TString& path : paths) {
    if (IsSubscriptionFile(path)) State().files.push_back(std::make_unique<OpsSubscriptionFileManager>(path));
  }
}

void ReplayStoredEvents(Ops& ops) {
  while (const auto event = PendingOpsEvents::Instance().TakeFirst()) {
    if (ops.IsTypeEnabled(event->type) && (event->type != MESSAGE || ops.IsLevelEnabled(event->level)))
      ops.PublishEvent(event->type, event->level, event->location, event->message.c_str());
  }
}

}  // namespace

void Ops::Initialize(OpsContext* context) {
  if (!context) return;
  const std::lock_guard lock(State().lock);
  context_ = context;
  if (!active_) ApplyOpsContext(*context);
  LoadSubscriptionFiles(*context);
  active_ = true;
  OpsBridgeLink::Instance().Register(this);
  ReplayStoredEvents(*this);
}

void Ops::Shutdown() {
  const std::lock_guard lock(State().lock);
  OpsBridgeLink::Instance().Unregister();
  PendingOpsEvents::Instance().Close();
  active_ = false;
  // A reload that is under way still needs the context for its log folder.
  while (!State().files.empty()) State().files.pop_back();
  context_ = nullptr;
}

}  // namespace Util
