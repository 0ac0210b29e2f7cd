// Faults in the middle of a save.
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

// For child roles: the next such WriteFile ends the process with ERROR_PROCESS_ABORTED, before or after it has written.
void DieAtNextWrite(bool afterWriting);

// The same for the next MoveFileExW, which is how a file that was made whole aside takes its place.
void DieAtNextMove(bool afterMoving);

}  // namespace Testing
