// The DLL or program that this code is linked into, and other modules of the process.
#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>

namespace Platform {

HMODULE ThisModule();

// The full path of a module, or of the process's executable for null. Empty on failure.
std::wstring ModulePath(HMODULE module);

// Keeps this module loaded until the process ends.
void PinThisModule();

std::optional<std::wstring> LoadResourceString(HMODULE module, UINT id);

// An export bound at run time, such as FindExport<decltype(GetTickCount)>(kernel32, "GetTickCount"); null if absent.
template <class Function>
Function* FindExport(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace Platform
