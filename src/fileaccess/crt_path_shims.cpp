// The run-time shims that work on a path without opening it.
#include <direct.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "fileaccess/crt_shims.h"
#include "fileaccess/shim_call.h"

namespace Util {
namespace {

constexpr char kPmode[] = "pmode,%d ,";

int Rename(const ShimCall& call, const char* oldPath, const char* newPath) {
  const TString from = call.RequestAs("old", oldPath);
  const TString to = call.RequestAs("new", newPath);
  return std::rename(from.CStr(), to.CStr());
}

int FailWith(int error) {
  errno = error;
  return -1;
}

// msvcrt.dll has only the 64-bit calls, so the narrower records are filled from those.
template <class Record>
int Stat(const TString& path, Record* record) {
  if (!record) return FailWith(EINVAL);
  struct _stat64 wide {};
  if (_stat64(path.CStr(), &wide) != 0) return -1;
  if (!std::in_range<_off_t>(wide.st_size)) return FailWith(EOVERFLOW);
  using Time = decltype(record->st_mtime);
  *record = {wide.st_dev,
             wide.st_ino,
             wide.st_mode,
             wide.st_nlink,
             wide.st_uid,
             wide.st_gid,
             wide.st_rdev,
             static_cast<_off_t>(wide.st_size),
             static_cast<Time>(wide.st_atime),
             static_cast<Time>(wide.st_mtime),
             static_cast<Time>(wide.st_ctime)};
  return 0;
}

template <class Record>
intptr_t FindFirst(const char* pattern, Record* found) {
  if (!found) return FailWith(EINVAL);
  __finddata64_t wide{};
  const intptr_t search = _findfirst64(pattern, &wide);
  if (search == -1) return search;
  using Time = decltype(found->time_write);
  *found = {wide.attrib,
            static_cast<Time>(wide.time_create),
            static_cast<Time>(wide.time_access),
            static_cast<Time>(wide.time_write),
            static_cast<_fsize_t>(wide.size),
            {}};
  std::memcpy(found->name, wide.name, sizeof found->name);
  return search;
}

}  // namespace

int _FW_access(const char* path, int mode, const char* sourceFile, int line) {
  return _access(SHIM(_FW_access).Request(path, kSpacedMode, mode).CStr(), mode);
}

int _FW_taccess(const char* path, int mode, const char* sourceFile, int line) {
  return _access(SHIM(_FW_taccess).Request(path, kSpacedMode, mode).CStr(), mode);
}

int _FWaccess(const char* path, int mode, const char* sourceFile, int line) {
  return _access(SHIM(_FWaccess).Request(path, kSpacedMode, mode).CStr(), mode);
}

errno_t _FW_access_s(const char* path, int mode, const char* sourceFile, int line) {
  return _access_s(SHIM(_FW_access_s).Request(path, kSpacedMode, mode).CStr(), mode);
}

errno_t _FW_taccess_s(const char* path, int mode, const char* sourceFile, int line) {
  return _access_s(SHIM(_FW_taccess_s).Request(path, kSpacedMode, mode).CStr(), mode);
}

int _FW_chmod(const char* path, int pmode, const char* sourceFile, int line) {
  return _chmod(SHIM(_FW_chmod).Request(path, kPmode, pmode).CStr(), pmode);
}

int _FW_tchmod(const char* path, int pmode, const char* sourceFile, int line) {
  return _chmod(SHIM(_FW_tchmod).Request(path, kPmode, pmode).CStr(), pmode);
}

int _FWchmod(const char* path, int pmode, const char* sourceFile, int line) {
  return _chmod(SHIM(_FWchmod).Request(path, kSpacedMode, pmode).CStr(), pmode);
}

int _FW_chdir(const char* path, const char* sourceFile, int line) {
  return _chdir(SHIM(_FW_chdir).Request(path).CStr());
}

int _FW_tchdir(const char* path, const char* sourceFile, int line) {
  return _chdir(SHIM(_FW_tchdir).Request(path).CStr());
}

int _FWchdir(const char* path, const char* sourceFile, int line) { return _chdir(SHIM(_FWchdir).Request(path).CStr()); }

int _FW_mkdir(const char* path, const char* sourceFile, int line) {
  return _mkdir(SHIM(_FW_mkdir).Request(path).CStr());
}

int _FW_tmkdir(const char* path, const char* sourceFile, int line) {
  return _mkdir(SHIM(_FW_tmkdir).Request(path).CStr());
}

int _FWmkdir(const char* path, const char* sourceFile, int line) { return _mkdir(SHIM(_FWmkdir).Request(path).CStr()); }

int _FW_rmdir(const char* path, const char* sourceFile, int line) {
  return _rmdir(SHIM(_FW_rmdir).Request(path).CStr());
}

int _FW_trmdir(const char* path, const char* sourceFile, int line) {
  return _rmdir(SHIM(_FW_trmdir).Request(path).CStr());
}

int _FWrmdir(const char* path, const char* sourceFile, int line) { return _rmdir(SHIM(_FWrmdir).Request(path).CStr()); }

int _FW_unlink(const char* path, const char* sourceFile, int line) {
  return _unlink(SHIM(_FW_unlink).Request(path).CStr());
}

int _FW_tunlink(const char* path, const char* sourceFile, int line) {
  return _unlink(SHIM(_FW_tunlink).Request(path).CStr());
}

int _FWunlink(const char* path, const char* sourceFile, int line) {
  return _unlink(SHIM(_FWunlink).Request(path).CStr());
}

int _FW_tremove(const char* path, const char* sourceFile, int line) {
  return std::remove(SHIM(_FW_tremove).Request(path).CStr());
}

int _FWremove(const char* path, const char* sourceFile, int line) {
  return std::remove(SHIM(_FWremove).Request(path).CStr());
}

int _FW_trename(const char* oldPath, const char* newPath, const char* sourceFile, int line) {
  return Rename(SHIM(_FW_trename), oldPath, newPath);
}

int _FWrename(const char* oldPath, const char* newPath, const char* sourceFile, int line) {
  return Rename(SHIM(_FWrename), oldPath, newPath);
}

int _FW_stat(const char* path, struct _stat32* record, const char* sourceFile, int line) {
  return Stat(SHIM(_FW_stat).Request(path), record);
}

int _FW_tstat(const char* path, struct _stat32* record, const char* sourceFile, int line) {
  return Stat(SHIM(_FW_tstat).Request(path), record);
}

int _FW_stat(const char* path, struct _stat64i32* record, const char* sourceFile, int line) {
  return Stat(SHIM(_FW_stat).Request(path), record);
}

int _FW_tstat(const char* path, struct _stat64i32* record, const char* sourceFile, int line) {
  return Stat(SHIM(_FW_tstat).Request(path), record);
}

intptr_t _FW_findfirst(const char* pattern, _finddata32_t* found, const char* sourceFile, int line) {
  SHIM(_FW_findfirst).Announce(R"(("%s"); w/ _finddata32_t *fileinfo)", Printable(pattern));
  return FindFirst(pattern, found);
}

intptr_t _FW_tfindfirst(const char* pattern, _finddata32_t* found, const char* sourceFile, int line) {
  SHIM(_FW_tfindfirst).Announce(R"(("%s"); w/ _finddata32_t *fileinfo)", Printable(pattern));
  return FindFirst(pattern, found);
}

intptr_t _FW_findfirst(const char* pattern, _finddata64i32_t* found, const char* sourceFile, int line) {
  SHIM(_FW_findfirst).Announce(R"(("%s"); w/ _finddata64i32_t *fileinfo)", Printable(pattern));
  return FindFirst(pattern, found);
}

intptr_t _FW_tfindfirst(const char* pattern, _finddata64i32_t* found, const char* sourceFile, int line) {
  SHIM(_FW_tfindfirst).Announce(R"(("%s"); w/ _finddata64i32_t *fileinfo )", Printable(pattern));
  return FindFirst(pattern, found);
}

char* _FW_fullpath(char* absolute, const char* relative, size_t size, const char* sourceFile, int line) {
  SHIM(_FW_fullpath).Announce(R"((relpath="%s");)", Printable(relative));
  return _fullpath(absolute, relative, size);
}

char* _FW_tfullpath(char* absolute, const char* relative, size_t size, const char* sourceFile, int line) {
  SHIM(_FW_tfullpath).Announce(R"((relpath="%s");)", Printable(relative));
  return _fullpath(absolute, relative, size);
}

errno_t _FW_tmakepath_s(char* path, size_t size, const char* drive, const char* directory, const char* name,
                        const char* extension, const char* sourceFile, int line) {
  SHIM(_FW_tmakepath_s)
      .Announce(R"((drive="%s", dir="%s", fname="%s", ext="%s");)", Printable(drive), Printable(directory),
                Printable(name), Printable(extension));
  return _makepath_s(path, size, drive, directory, name, extension);
}

errno_t _FW_tmktemp_s(char* nameTemplate, size_t size, const char* sourceFile, int line) {
  SHIM(_FW_tmktemp_s).Announce(kOneArgument, Printable(nameTemplate));
  return _mktemp_s(nameTemplate, size);
}

errno_t _FW_tsplitpath_s(const char* path, char* drive, size_t driveSize, char* directory, size_t directorySize,
                         char* name, size_t nameSize, char* extension, size_t extensionSize, const char* sourceFile,
                         int line) {
  SHIM(_FW_tsplitpath_s).Announce(R"((path="%s");)", Printable(path));
  return _splitpath_s(path, drive, driveSize, directory, directorySize, name, nameSize, extension, extensionSize);
}

}  // namespace Util
