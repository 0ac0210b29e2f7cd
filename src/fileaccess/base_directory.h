// The folders that redirection starts from, each known by a number. Any thread may call.
#pragma once

#include "platform/windows.h"

#include <string>

#include "util/tstring.h"

namespace BaseId {
enum : int {
  None = 0,  // its folder is the empty text
  AdminTools = 1,
  AdminToolsAlias = 2,
  AppData = 3,
  CommonAppData = 4,
  CommonDocuments = 5,
  Cookies = 6,
  History = 7,
  InternetCache = 8,
  LocalAppData = 9,
  Pictures = 10,
  Documents = 11,
  ProgramFiles = 12,
  CommonProgramFiles = 13,
  System = 14,
  Windows = 15,
  Executable = 16,  // of the client, not of this module
  Custom1 = 17,     // the custom ids have no folder until SetBaseDirectory gives them one
  Custom2 = 18,
  CompanyFiles = 19,
  Custom3 = 20,
  Temp = 21,
  Count
};
}  // namespace BaseId

// The folder of an id, ending in a backslash; a missing shell folder is created. The first answer is kept for the life
// of the process. On failure `folder` is empty and the result is the shell's, or E_FAIL for an id without a folder.
[[nodiscard]] HRESULT GetBaseDirectory(int id, Util::TString& folder);

// The same folder, for callers to whom a failure is just the empty text.
std::string BaseDirectoryOrEmpty(int id);

// Makes the absolute form of `path`, as it stands, the answer for this id from now on.
void SetBaseDirectory(int id, const Util::TString& path);
