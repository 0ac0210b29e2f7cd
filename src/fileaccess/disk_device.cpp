#include "fileaccess/disk_device.h"

#include <direct.h>
#include <winsock2.h>

#include "fileaccess/file_path.h"
#include "fileaccess/path_text.h"
#include "fileaccess/win32_shims.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "util/network_info.h"

namespace Util {
namespace {

using FileSystem::FilePath;

bool IsDottedAddress(const TString& server) { return inet_addr(server.CStr()) != INADDR_NONE; }

TString NameOfServer(const TString& server) {
  const unsigned long address = inet_addr(server.CStr());
  if (address == INADDR_NONE) return server;
  const hostent* host = gethostbyaddr(reinterpret_cast<const char*>(&address), sizeof address, AF_INET);
  return host ? host->h_name : server;
}

}  // namespace

DiskDevice::DiskDevice(char driveLetter) { SetUpDrive(driveLetter); }

DiskDevice::DiskDevice(const char* path) {
  if (Platform::ViewOf(path).empty()) return;
  FilePath file(path);
  TString unc;
  if (file.GetUniversalName(unc) != FilePath::kFound) {
    SetUpDrive(file.GetDriveLetter());
    return;
  }
  SetUpShare(unc);
  if (file.HasDriveLetter()) driveLetter_ = Platform::AsciiUpper(file.GetDriveLetter());
}

void DiskDevice::SetUpDrive(char letter) {
  driveLetter_ = Platform::AsciiUpper(letter);
  TString root;
  root += letter;
  root += ":\\";

  TString unc;
  const auto connection = FilePath(root.CStr()).GetUniversalName(unc);
  if (connection == FilePath::kFound) {
    SetUpShare(unc);
  } else if (connection == FilePath::kNotConnected) {
    serverName_ = GetHostName();
    resolved_ = !serverName_.IsEmpty();
    if (letter != 0) root_ = root;
  }
}

void DiskDevice::SetUpShare(const TString& unc) {
  constexpr size_t kServerStart = 2;
  const std::string_view text = unc;
  const size_t serverEnd = text.find('\\', kServerStart);
  if (serverEnd == text.npos) return;
  resolved_ = true;
  serverName_ = NameOfServer(TString(text.substr(kServerStart, serverEnd - kServerStart)));
  if (const size_t shareEnd = text.find('\\', serverEnd + 1); shareEnd != text.npos) root_ = unc.Left(shareEnd + 1);
}

void DiskDevice::GetServerAddress(TString& address) {
  if (resolved_ && serverAddress_.IsEmpty())
    serverAddress_ = IsDottedAddress(serverName_) ? serverName_ : GetHostIPAddress(serverName_.CStr());
  address = serverAddress_;
}

void DiskDevice::GetCurrentDirectory(TString& directory) const {
  directory.Empty();
  char current[MAX_PATH];
  if (!resolved_ || driveLetter_ == 0 || !_getdcwd(driveLetter_ - 'A' + 1, current, MAX_PATH)) return;
  const std::string folder = FileSystem::WithBackslash(current);
  directory = folder.c_str() + (FileSystem::StartsWithDrive(folder) ? FileSystem::kDriveLength : 0);
}

bool DiskDevice::GetSpace(ULARGE_INTEGER Space::*figure, uint64_t& bytes) const {
  Space space{};
  const bool known =
      resolved_ && _FWGetDiskFreeSpaceEx(root_.CStr(), &space.free, &space.total, &space.totalFree, __FILE__, __LINE__);
  bytes = known ? (space.*figure).QuadPart : 0;
  return known;
}

}  // namespace Util
