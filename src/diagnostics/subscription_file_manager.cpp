#include "diagnostics/subscription_file_manager.h"

#include <share.h>

#include <cstdio>

#include "diagnostics/subscription_manager.h"
#include "platform/handle.h"

namespace Util {

OpsSubscriptionFileManager::OpsSubscriptionFileManager(TString path) : path_(std::move(path)) {
  if (!IsReadable()) return;
  Reload();
  FileSystem::BeginMonitoringFile(path_.CStr(), this, /*debounce=*/true);
}

bool OpsSubscriptionFileManager::IsReadable() const {
  return static_cast<bool>(Platform::UniqueHandle<FILE*, std::fclose>(_fsopen(path_.CStr(), "r", _SH_DENYNO)));
}

void OpsSubscriptionFileManager::Reload() {
  OpsSubscriptionManager& subscriptions = OpsSubscriptionManager::Instance();
  subscriptions.RemoveGroup(path_.CStr());
  subscriptions.LoadFile(path_.CStr(), path_.CStr());
}

void OpsSubscriptionFileManager::OnFileChanged(const char* path) {
  if (Platform::EqualsNoCase(path, path_)) Reload();
}

}  // namespace Util
