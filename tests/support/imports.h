// Points one of the program's import slots at another function, so that a test can make a system call fail.
#pragma once

#include "platform/windows.h"

namespace Testing {

// Declare the slot as the linker names it: extern "C" decltype(&WriteFile) volatile __imp_WriteFile;
template <class Function>
void RouteImport(Function volatile& slot, Function function) {
  void* address = const_cast<Function*>(&slot);
  DWORD protection = 0;
  VirtualProtect(address, sizeof function, PAGE_READWRITE, &protection);
  slot = function;
  VirtualProtect(address, sizeof function, protection, &protection);
}

}  // namespace Testing
