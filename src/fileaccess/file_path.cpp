#include "fileaccess/file_path.h"

#include "platform/windows.h"

#include <direct.h>
#include <lm.h>
#include <winnetwk.h>

#include <algorithm>

#include "fileaccess/disk_device.h"
#include "fileaccess/event_source.h"
#include "fileaccess/path_text.h"
#include "platform/handle.h"
#include "platform/lifetime.h"
#include "platform/module.h"
#include "platform/text.h"
#include "util/ops.h"
#include "util/os_version.h"

namespace FileSystem {
namespace {

using Util::Status;
using Util::TString;

constexpr size_t kServerStart = 2;
constexpr size_t kShortestUnc = 5;  // \\a\b

Status ConfigurationError(const Util::SourceLocation& here, const char* message) {
  Util::OpsMessageContext(Util::LVL_ERROR, Util::MESSAGE, here).Publish("%s", message);
  return Status::SystemConfigurationError();
}

TString BelowShareFolder(const wchar_t* folder, const char* rest) {
  TString path(folder);
  path.TrimRight();
  if (!path.View().ends_with('\\')) path += '\\';
  return path + rest;
}

}  // namespace

FilePath::FilePath(const char* path) : path_(path) { Normalize(); }

void FilePath::Normalize() {
  const size_t start = HasDriveLetter() ? kDriveLength : 0;
  if (IsSeparator(path_[start])) return;
  const Util::DiskDevice device(GetDriveLetter());
  if (!device.IsResolved()) return;

  TString directory;
  device.GetCurrentDirectory(directory);
  const bool startsHere = path_[start] == '.' && IsSeparator(path_[start + 1]);
  path_ = path_.Left(start) + directory + path_.Mid(startsHere ? start + 2 : start);
}

bool FilePath::IsUNC() const {
  const std::string_view path = path_;
  return path.size() >= kShortestUnc && path.starts_with(R"(\\)") && path.find('\\', kServerStart) != path.npos;
}

bool FilePath::HasDriveLetter() const { return StartsWithDrive(path_); }

char FilePath::GetDriveLetter() const { return HasDriveLetter() ? path_[0] : GetCurrentDriveLetter(); }

FilePath::UniversalNameResult FilePath::GetUniversalName(TString& unc) {
  if (IsUNC()) universalName_ = path_;
  DWORD error = NO_ERROR;
  if (universalName_.IsEmpty()) {
    UNIVERSAL_NAME_INFOA info[kFolderCapacity / sizeof(UNIVERSAL_NAME_INFOA)] = {};  // the text follows the record
    DWORD size = sizeof info;
    error = WNetGetUniversalNameA(path_.CStr(), UNIVERSAL_NAME_INFO_LEVEL, info, &size);
    if (error == NO_ERROR) universalName_ = info->lpUniversalName;
  }
  unc = universalName_;
  if (error == NO_ERROR) return kFound;
  return error == ERROR_NOT_CONNECTED ? kNotConnected : kLookupFailed;
}

FilePath::UncParts FilePath::Parts() const {
  if (!IsUNC()) return {};
  const std::string_view path = path_;
  const size_t shareStart = path.find('\\', kServerStart) + 1;
  const size_t shareEnd = VolumeLength(path);
  return {path_.Left(shareStart - 1), TString(path.substr(shareStart, shareEnd - shareStart)),
          TString(path.substr(std::min(shareEnd + 1, path.size())))};
}

bool FilePath::SplitUNC(TString& server, TString& share, TString& rest) const {
  if (!IsUNC()) return false;
  const UncParts parts = Parts();
  server = parts.server;
  share = parts.share;
  rest = parts.rest;
  return true;
}

TString FilePath::GetServerName() const {
  TString name;
  Util::DiskDevice(path_.CStr()).GetServerName(name);
  return name;
}

TString FilePath::GetServerAddress() const {
  TString address;
  Util::DiskDevice(path_.CStr()).GetServerAddress(address);
  return address;
}

Status FilePath::ConvertUNCToLocalPath(TString& local) const {
  if (!IsUNC()) return Status::Failed();
  if (Util::IsWin9x()) {
    return ConfigurationError(FILE_PATH_HERE(FilePath::ConvertUNCToLocalPath),
                              "Running on unsupported Operating System.\nSystem May be unstable.");
  }
  const UncParts parts = Parts();
  return ConvertUNCToLocalPathNTLater(parts.server.CStr(), parts.share.CStr(), parts.rest.CStr(), local);
}

char GetCurrentDriveLetter() { return static_cast<char>('A' - 1 + _getdrive()); }

Status ConvertUNCToLocalPathNTLater(const char* server, const char* share, const char* rest, TString& local) {
  const Util::SourceLocation here = FILE_PATH_HERE(ConvertUNCToLocalPathNTLater);
  const Platform::LibraryHandle netapi(LoadLibraryExA("NETAPI32.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!netapi) return ConfigurationError(here, "Could not load NETAPI32 on NT+ machine");
  auto* getInfo = Platform::FindExport<decltype(NetShareGetInfo)>(netapi.Get(), "NetShareGetInfo");
  auto* freeInfo = Platform::FindExport<decltype(NetApiBufferFree)>(netapi.Get(), "NetApiBufferFree");
  if (!getInfo || !freeInfo)
    return ConfigurationError(here, "Could not load NetShareGetInfo from NETAPI32 on NT+ machine");

  constexpr DWORD kInfoLevel = 502;
  SHARE_INFO_502* info = nullptr;
  const Platform::ScopeExit release([&] {
    if (info) freeInfo(info);
  });
  std::wstring wideServer = Platform::ToWide(Platform::ViewOf(server));
  std::wstring wideShare = Platform::ToWide(Platform::ViewOf(share));
  const DWORD error = getInfo(wideServer.data(), wideShare.data(), kInfoLevel, reinterpret_cast<BYTE**>(&info));
  if (error != NERR_Success) {
    Util::OpsMessageContext(Util::LVL_ERROR, Util::MESSAGE, here)
        .Publish("Got unexpected error %d in call to NetShareGetInfo for path %s", static_cast<int>(error),
                 Platform::EscapeControlCharacters(local.CStr()).c_str());
    return error == ERROR_ACCESS_DENIED ? Status::AccessDenied() : Status::Failed();
  }
  local = BelowShareFolder(info->shi502_path, rest);
  return Status::Succeeded();
}

}  // namespace FileSystem
