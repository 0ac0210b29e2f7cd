// Replacements for the Win32 file functions. Each takes its function's arguments and then the caller's source file and
// line, and gives back that function's result and last-error code. A null path that is redirected becomes the empty
// text. Requests are published as MESSAGE events at LVL_INFO_DETAIL, failures as CHECKPOINT events.
#pragma once

#include "platform/windows.h"

namespace Util {

// Redirected, and published before the call. The template directory is taken as given.
BOOL _FWCreateDirectory(const char* path, SECURITY_ATTRIBUTES* security, const char* sourceFile, int line);
BOOL _FWCreateDirectoryEx(const char* templateDirectory, const char* newDirectory, SECURITY_ATTRIBUTES* security,
                          const char* sourceFile, int line);
HANDLE _FWCreateFile(const char* path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security, DWORD disposition,
                     DWORD flags, HANDLE templateFile, const char* sourceFile, int line);
BOOL _FWRemoveDirectory(const char* path, const char* sourceFile, int line);

// Redirected, and published only when the call fails.
BOOL _FWCopyFile(const char* existingPath, const char* newPath, BOOL failIfExists, const char* sourceFile, int line);
BOOL _FWMoveFile(const char* existingPath, const char* newPath, const char* sourceFile, int line);
BOOL _FWDeleteFile(const char* path, const char* sourceFile, int line);
HANDLE _FWFindFirstFile(const char* pattern, WIN32_FIND_DATAA* found, const char* sourceFile, int line);
BOOL _FWSetFileAttributes(const char* path, DWORD attributes, const char* sourceFile, int line);

// _FWDeleteFile for a file that may be read-only.
BOOL _FWForceDeleteFile(const char* path, const char* sourceFile, int line);

// Redirected, never published.
HANDLE _FWFindFirstChangeNotification(const char* path, BOOL watchSubtree, DWORD filter, const char* sourceFile,
                                      int line);
BOOL _FWGetDiskFreeSpaceEx(const char* directory, ULARGE_INTEGER* freeForCaller, ULARGE_INTEGER* total,
                           ULARGE_INTEGER* totalFree, const char* sourceFile, int line);
DWORD _FWGetFileAttributes(const char* path, const char* sourceFile, int line);
BOOL _FWGetFileAttributesEx(const char* path, GET_FILEEX_INFO_LEVELS level, void* information, const char* sourceFile,
                            int line);
int _FWSHCreateDirectoryEx(HWND window, const char* path, const SECURITY_ATTRIBUTES* security, const char* sourceFile,
                           int line);

// Published, not redirected.
HANDLE _FWCreateNamedPipe(const char* name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outBufferSize,
                          DWORD inBufferSize, DWORD defaultTimeout, SECURITY_ATTRIBUTES* security,
                          const char* sourceFile, int line);

// Neither redirected nor published.
HINSTANCE _FWShellExecute(HWND window, const char* operation, const char* file, const char* parameters,
                          const char* directory, int showCommand, const char* sourceFile, int line);

}  // namespace Util
