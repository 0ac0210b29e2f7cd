#pragma once

#include "platform/windows.h"

#include <shlobj.h>

#include <string>

#include "platform/registry.h"
#include "support/files.h"

namespace Testing {

// The folders end in a backslash.
inline std::string ShellFolder(int csidl) {
  char folder[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
  return std::string(folder) + '\\';
}

inline std::string LogFolder() { return ShellFolder(CSIDL_LOCAL_APPDATA) + R"(varnik\Fenwold\log\)"; }

inline std::string ScratchFolder() { return MakeScratchFolder().string() + '\\'; }

// Wine takes its own version of a system program or DLL over any file of that name, unless told otherwise.
inline void AllowFake(const wchar_t* name) {
  std::ignore =
      Platform::WriteRegistryText(HKEY_CURRENT_USER, LR"(Software\Wine\DllOverrides)", name, L"native,builtin");
}

}  // namespace Testing
