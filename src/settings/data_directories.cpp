#include "settings/data_directories.h"

#include "platform/folders.h"
#include "platform/text.h"
#include "settings/file_locations.h"

namespace Varnik::Utilities {
namespace {

// With a closing backslash; empty when the system does not know the folder.
std::wstring GetSpecialFolderPath(int csidl) {
  std::wstring folder;
  return SUCCEEDED(Platform::GetShellFolder(csidl, folder)) ? folder + L'\\' : L"";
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
