#include "fileaccess/location_directory.h"

#include "fileaccess/path_redirector.h"

namespace Util {

void GetLocationDirectory(TString& folder, unsigned kind) {
  folder = PathRedirector::Instance().GetLocationDirectory(kind);
}

}  // namespace Util
