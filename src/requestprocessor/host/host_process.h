// Looks for the host among the system's processes, where it shows before its COM objects do and after they are gone.
#pragma once

#include "platform/windows.h"

#include <string_view>

#include "idl/host.h"
#include "platform/com_ptr.h"

constexpr short kAnyMajorVersion = -1;

constexpr DWORD kNoHostProcess = 0;
// A host of the wanted major version runs, but as another SKU. No process has this id: ids are multiples of 4.
constexpr DWORD kOtherSkuRunning = 999999;

// The id of a host process of that major version and flavor, or one of the two values above. Throws ComError when the
// finder cannot read a host's executable.
DWORD FindRunningHostInstance(const Platform::ComPtr<IInstanceFinder>& finder, short majorVersion,
                              std::wstring_view flavor = {}, std::wstring_view skuName = {});
