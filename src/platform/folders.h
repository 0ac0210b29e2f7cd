// Where the system and the modules of this process keep their files.
#pragma once

#include "platform/windows.h"

#include <shlobj.h>

#include <string>

namespace Platform {

// The shell folder of a CSIDL, to which CSIDL_FLAG_CREATE may be added. It has no closing backslash unless it is the
// root of a drive. A failure leaves `folder` as it was.
[[nodiscard]] HRESULT GetShellFolder(int csidl, std::wstring& folder);
[[nodiscard]] HRESULT GetShellFolder(int csidl, std::string& folder);

// With its closing backslash. Empty on failure.
std::string TempFolder();

// The folder of a module, or of the process's executable for null, with its closing backslash. Empty on failure.
std::string ModuleFolder(HMODULE module);

}  // namespace Platform
