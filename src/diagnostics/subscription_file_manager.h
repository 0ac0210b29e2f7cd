#pragma once

#include "diagnostics/file_monitor.h"
#include "util/tstring.h"

namespace Util {

// Keeps the group that is named by a subscription file's path in step with that file.
class OpsSubscriptionFileManager final : public FileSystem::FileMonitorListener {
 public:
  // A file that cannot be read now is neither loaded nor watched.
  explicit OpsSubscriptionFileManager(TString path);
  OpsSubscriptionFileManager(const OpsSubscriptionFileManager&) = delete;
  OpsSubscriptionFileManager& operator=(const OpsSubscriptionFileManager&) = delete;
  // The group stays loaded.
  ~OpsSubscriptionFileManager() { FileSystem::EndMonitoringFile(this); }

  bool IsReadable() const;
  // A file that does not parse leaves the group empty.
  void Reload();
  void OnFileChanged(const char* path) override;

 private:
  const TString path_;
};

}  // namespace Util
