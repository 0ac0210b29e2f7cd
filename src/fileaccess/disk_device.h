#pragma once

#include "platform/windows.h"

#include <cstdint>

#include "util/tstring.h"

namespace Util {

// The local drive or network share on which a path lies.
//
// A device is resolved when the name of the machine that serves it is known, which for a local drive takes a client
// that has started WinSock. An unresolved device answers with the empty text or false, except for its drive letter.
class DiskDevice {
 public:
  explicit DiskDevice(char driveLetter);
  explicit DiskDevice(const char* path);

  bool IsResolved() const { return resolved_; }
  // In upper case; 0 for a UNC path.
  char GetDriveLetter() const { return driveLetter_; }

  void GetServerName(TString& name) const { name = serverName_; }
  // Dotted IPv4, kept once found.
  void GetServerAddress(TString& address);

  // The drive's current directory without the drive, ending in a backslash: "\work\".
  void GetCurrentDirectory(TString& directory) const;

  // The free bytes are those available to the caller. Both give 0 on failure.
  [[nodiscard]] bool GetFreeSpace(uint64_t& bytes) const { return GetSpace(&Space::free, bytes); }
  [[nodiscard]] bool GetTotalSpace(uint64_t& bytes) const { return GetSpace(&Space::total, bytes); }

 private:
  struct Space {
    ULARGE_INTEGER free, total, totalFree;
  };

  void SetUpDrive(char letter);
  void SetUpShare(const TString& unc);
  bool GetSpace(ULARGE_INTEGER Space::*figure, uint64_t& bytes) const;

  bool resolved_ = false;
  TString serverName_;
  char driveLetter_ = 0;
  TString root_;
  TString serverAddress_;
};

}  // namespace Util
