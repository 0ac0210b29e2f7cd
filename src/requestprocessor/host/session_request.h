#pragma once

#include "platform/windows.h"

#include <string>

#include "idl/fwxmlrp2.h"

// What a client asks for when it begins a session.
struct SessionRequest {
  // Exactly as the client passed it; may be null.
  BSTR clientFileName;
  // The same in ANSI; empty for whichever file the host has open.
  std::string fileName;
  // One of the three defined values, which the host shares.
  FWFileMode mode;
  // BeginSession2: the host must be of the file's flavor and SKU, not only of its version.
  bool exactHost;
  bool launchUi;

  bool NamesFile() const { return !fileName.empty(); }
};
