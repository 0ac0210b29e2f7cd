// The host's well-known folders.
#pragma once

#include "util/tstring.h"

namespace LocationKind {
enum : unsigned {
  Executable = 0,
  CommonVersionData = 1,  // holds the host's settings file
  LocalVersionData = 2,
  Documents = 3,
  CommonDocuments = 4,
  CompanyFiles = 5,
  Custom = 6,  // the current directory, unless BaseId::Custom1 has been given a folder
  CommonProgramFiles = 7,
  CommonProductData = 8,
  Temp = 9,
  SampleCompanyFiles = 10,
  VersionLog = 11,
  Log = 12,
  RoamingVersionData = 13,
  LocalProductData = 14,
  Count
};
}  // namespace LocationKind

namespace Util {

// The absolute folder of a kind, ending in a backslash; empty for an unknown kind. It publishes no event.
void GetLocationDirectory(TString& folder, unsigned kind);

}  // namespace Util
