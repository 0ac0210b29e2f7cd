#include "fileaccess/win32_shims.h"

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>
#include <sys/stat.h>

#include "fileaccess/path_redirector.h"
#include "fileaccess/shim_call.h"

namespace Util {
namespace {

TString Redirected(const char* path) { return PathRedirector::Redirect(path); }

}  // namespace

BOOL _FWCreateDirectory(const char* path, SECURITY_ATTRIBUTES* security, const char* sourceFile, int line) {
  return CreateDirectoryA(SHIM(_FWCreateDirectory).Request(path).CStr(), security);
}

BOOL _FWCreateDirectoryEx(const char* templateDirectory, const char* newDirectory, SECURITY_ATTRIBUTES* security,
                          const char* sourceFile, int line) {
  return CreateDirectoryExA(templateDirectory, SHIM(_FWCreateDirectoryEx).Request(newDirectory).CStr(), security);
}

HANDLE _FWCreateFile(const char* path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security, DWORD disposition,
                     DWORD flags, HANDLE templateFile, const char* sourceFile, int line) {
  const TString redirected = SHIM(_FWCreateFile).Request(path, "DesiredAccess, %lx,", access);
  return CreateFileA(redirected.CStr(), access, shareMode, security, disposition, flags, templateFile);
}

BOOL _FWRemoveDirectory(const char* path, const char* sourceFile, int line) {
  return RemoveDirectoryA(SHIM(_FWRemoveDirectory).Request(path).CStr());
}

BOOL _FWCopyFile(const char* existingPath, const char* newPath, BOOL failIfExists, const char* sourceFile, int line) {
  return SHIM(_FWCopyFile).Attempt("existing", existingPath, newPath, [&](const char* from, const char* to) {
    return CopyFileA(from, to, failIfExists);
  });
}

BOOL _FWMoveFile(const char* existingPath, const char* newPath, const char* sourceFile, int line) {
  return SHIM(_FWMoveFile).Attempt("old", existingPath, newPath, MoveFileA);
}

BOOL _FWDeleteFile(const char* path, const char* sourceFile, int line) {
  return SHIM(_FWDeleteFile).Attempt(path, DeleteFileA);
}

HANDLE _FWFindFirstFile(const char* pattern, WIN32_FIND_DATAA* found, const char* sourceFile, int line) {
  return SHIM(_FWFindFirstFile).Attempt(pattern, [&](const char* files) { return FindFirstFileA(files, found); });
}

BOOL _FWSetFileAttributes(const char* path, DWORD attributes, const char* sourceFile, int line) {
  return SHIM(_FWSetFileAttributes).Attempt(path, [&](const char* file) {
    return SetFileAttributesA(file, attributes);
  });
}

BOOL _FWForceDeleteFile(const char* path, const char* sourceFile, int line) {
  _chmod(Redirected(path).CStr(), _S_IREAD | _S_IWRITE);
  return _FWDeleteFile(path, sourceFile, line);
}

HANDLE _FWFindFirstChangeNotification(const char* path, BOOL watchSubtree, DWORD filter, const char*, int) {
  return FindFirstChangeNotificationA(Redirected(path).CStr(), watchSubtree, filter);
}

BOOL _FWGetDiskFreeSpaceEx(const char* directory, ULARGE_INTEGER* freeForCaller, ULARGE_INTEGER* total,
                           ULARGE_INTEGER* totalFree, const char*, int) {
  return GetDiskFreeSpaceExA(Redirected(directory).CStr(), freeForCaller, total, totalFree);
}

DWORD _FWGetFileAttributes(const char* path, const char*, int) { return GetFileAttributesA(Redirected(path).CStr()); }

BOOL _FWGetFileAttributesEx(const char* path, GET_FILEEX_INFO_LEVELS level, void* information, const char*, int) {
  return GetFileAttributesExA(Redirected(path).CStr(), level, information);
}

int _FWSHCreateDirectoryEx(HWND window, const char* path, const SECURITY_ATTRIBUTES* security, const char*, int) {
  return SHCreateDirectoryExA(window, Redirected(path).CStr(), security);
}

HANDLE _FWCreateNamedPipe(const char* name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outBufferSize,
                          DWORD inBufferSize, DWORD defaultTimeout, SECURITY_ATTRIBUTES* security,
                          const char* sourceFile, int line) {
  SHIM(_FWCreateNamedPipe).Announce(kOneArgument, Printable(name));
  return CreateNamedPipeA(name, openMode, pipeMode, maxInstances, outBufferSize, inBufferSize, defaultTimeout,
                          security);
}

HINSTANCE _FWShellExecute(HWND window, const char* operation, const char* file, const char* parameters,
                          const char* directory, int showCommand, const char*, int) {
  return ShellExecuteA(window, operation, file ? file : "", parameters, directory, showCommand);
}

}  // namespace Util
