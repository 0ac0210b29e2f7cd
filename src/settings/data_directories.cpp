#include "settings/data_directories.h"

#include <shlobj.h>

#include "platform/text.h"
#include "settings/file_locations.h"

namespace Varnik::Utilities {
namespace {

// With a closing backslash; empty when the system does not know the folder.
std::wstring GetSpecialFolderPath(int csidl) {
  wchar_t folder[MAX_PATH];
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) return {};
  return std::wstring(folder) + L'\\';
}

std::wstring CompanyFolder() { return GetSpecialFolderPath(CSIDL_COMMON_APPDATA) + L"Varnik\\"; }

}  // namespace

std::wstring ApplicationVersionIndependentCommonDataDirectory::GetPath() const {
  return CompanyFolder() + L"Fenwold\\";
}

std::wstring ApplicationFlavorIndependentCommonDataDirectory::GetPath() const {
  std::wstring path = CompanyFolder();
  if (const std::string product = Identity().GetProductName(); !product.empty())
    path += Platform::ToWide(product + ' ');
  if (const std::string version = Identity().GetVersion(); !version.empty()) path += Platform::ToWide(version + '\\');
  return path;
}

std::wstring DeveloperDataDirectory::GetPath() const {
  return Platform::ToWide(GetDataTwinFolder().value_or(GetUpperCaseExecutableFolder()));
}

}  // namespace Varnik::Utilities
