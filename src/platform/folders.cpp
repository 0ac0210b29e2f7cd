#include "platform/folders.h"

#include "platform/module.h"
#include "platform/path.h"
#include "platform/text.h"

namespace Platform {

HRESULT GetShellFolder(int csidl, std::wstring& folder) {
  wchar_t path[MAX_PATH] = L"";
  const HRESULT result = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  if (SUCCEEDED(result)) folder = path;
  return result;
}

HRESULT GetShellFolder(int csidl, std::string& folder) {
  std::wstring wide;
  const HRESULT result = GetShellFolder(csidl, wide);
  if (SUCCEEDED(result)) folder = ToAnsi(wide);
  return result;
}

std::string TempFolder() {
  char path[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof path, path);
  return {path, length < sizeof path ? length : 0};
}

std::string ModuleFolder(HMODULE module) {
  const std::string path = ToAnsi(ModulePath(module));
  return path.substr(0, FolderLength(path));
}

}  // namespace Platform
