// The one way into the Windows headers. Include it before any other SDK header.
//
// Always call the A or W form of a function by name: the unsuffixed macros that collide with our own member names
// are removed here.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#define NO_SHLWAPI_STRFCNS

// clang-format off
#include <windows.h>
#include <ole2.h>
// clang-format on

#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DecryptFile
#undef DeleteFile
#undef EncryptFile
#undef GetCurrentDirectory
#undef GetFreeSpace
#undef GetMessage
#undef GetObject
#undef LoadString
#undef MoveFile
#undef RemoveDirectory
