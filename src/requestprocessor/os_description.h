#pragma once

#include "platform/windows.h"

#include <string>

// What Windows tells about itself.
struct WindowsFacts {
  OSVERSIONINFOEXA version = {};
  WORD architecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
  // From GetProductInfo.
  DWORD product = PRODUCT_UNDEFINED;
  bool serverR2 = false;
};

// As in "OS: Microsoft Windows 7 Professional Service Pack 1 (build 7601), 64-bit".
std::string DescribeWindows(const WindowsFacts& facts);

// Writes the description of this system to the SDK log, if its version can be read.
void GetOSDescription();
