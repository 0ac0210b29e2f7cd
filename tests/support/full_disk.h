#pragma once

#include "platform/windows.h"

namespace Testing {

// While this lives, the first WriteFile by code linked into the test program stores half of its bytes and
// fails with ERROR_DISK_FULL. Later writes work.
class FullDisk {
 public:
  FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk();
};

}  // namespace Testing
