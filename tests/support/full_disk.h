// Faults in the middle of a save, and a disk that really fills.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <filesystem>

namespace Testing {

// How a write that fills the disk ends: it fails, or, as under Wine, it answers success for the part that it stored.
enum class ShortWrite { Fails, Succeeds };

// While this lives, the first WriteFile by code linked into the test program stores half of its bytes, and then
// fails with ERROR_DISK_FULL or succeeds with the thread's error code cleared. Later writes work.
class FullDisk {
 public:
  explicit FullDisk(ShortWrite ending = ShortWrite::Fails);
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk();
};

// For child roles: the next such WriteFile ends the process with ERROR_PROCESS_ABORTED, before or after it has written.
void DieAtNextWrite(bool afterWriting);

// The same for the next MoveFileExW, which is how a file that was made whole aside takes its place.
void DieAtNextMove(bool afterMoving);

// The folder that a test program added with SMALL_DISK has on a disk of its own.
std::filesystem::path SmallDiskFolder();

// While this lives, the small disk has no more than `room` bytes free: a file fills the rest. A disk that is not small
// is refused with an exception, so that a program run without its own disk fails rather than fill a real one.
class FilledDisk {
 public:
  explicit FilledDisk(uint64_t room);
  FilledDisk(const FilledDisk&) = delete;
  FilledDisk& operator=(const FilledDisk&) = delete;
  ~FilledDisk();

 private:
  const std::filesystem::path filler_;
};

}  // namespace Testing
