// What CAppParamUtility learns from an installation's files.

#include <cstdlib>
#include <sstream>

#include "platform/path.h"
#include "productdata/app_param_utility.h"
#include "productdata/catalog/installed_flavor.h"

namespace {

// Answers 0 or the failure. Hosts are built with the US-English, code page 1252 block, so no other is looked at.
int ReadProductVersionText(const std::string& path, std::string& text) try {
  const DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeA(path.c_str(), nullptr);
  if (size == 0) return CAppParamUtility::kNoVersion;
  std::vector<char> block(size + 1);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return CAppParamUtility::kUnreadableVersion;

  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &value, &length) || !value) {
    return CAppParamUtility::kNoVersion;
  }
  text.assign(static_cast<char*>(value), strnlen(static_cast<char*>(value), length));
  return 0;
} catch (const std::bad_alloc&) {
  return CAppParamUtility::kOutOfMemory;
}

}  // namespace

CAppParamUtility::FolderResult CAppParamUtility::GetFolderOfPath(const std::string& path, std::string& folder,
                                                                 size_t maxLength) {
  if (path.size() > maxLength) return FolderResult::TooLong;
  const size_t length = Platform::FolderLength(path);
  if (length == 0) return FolderResult::NoBackslash;
  folder = path.substr(0, length);
  return FolderResult::Ok;
}

bool CAppParamUtility::FileExists(const std::string& path, DWORD attributes) {
  WIN32_FIND_DATAA found;
  const Platform::FindHandle search(FindFirstFileA(path.c_str(), &found));
  return search && (attributes == 0 || found.dwFileAttributes == attributes);
}

int CAppParamUtility::GetExeProductVersion(const std::string& path) {
  std::string text;
  const int failure = ReadProductVersionText(path, text);
  return failure != 0 ? failure : std::atoi(text.c_str());
}

std::optional<std::string> CAppParamUtility::GetExeRelease(const std::string& path) {
  std::string text, version, release;
  if (ReadProductVersionText(path, text) != 0 || !(std::istringstream(text) >> version >> release)) return std::nullopt;
  return release;
}

std::optional<std::string> CAppParamUtility::ReadFlavorBesideExe(const std::string& exePath, bool reload) {
  std::string folder;
  if (GetFolderOfPath(exePath, folder) != FolderResult::Ok) return std::nullopt;
  return GetInstalledFlavor(folder + "fwf5a86r.dat", reload);
}
