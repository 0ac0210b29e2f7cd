// The failures that the stand-in reports of its own accord, with the real host's codes.
#pragma once

#include "platform/windows.h"

namespace StandIn {

constexpr HRESULT kFileInExclusiveUse = 0x80040431;
constexpr HRESULT kFileVersionUnknown = 0x80040432;
constexpr HRESULT kFileNotReachable = 0x80040436;
constexpr HRESULT kFileOpenInOtherMode = 0x80040513;
constexpr HRESULT kCannotOpenFile = 0x8004051E;
constexpr HRESULT kModalState = 0x8004051F;
constexpr HRESULT kOtherFileOpen = 0x8004052B;
constexpr HRESULT kMalformedRequest = 0x80042500;
constexpr HRESULT kNoFileOpen = 0x80042501;
constexpr HRESULT kAccessDenied = 0x80042582;

}  // namespace StandIn
