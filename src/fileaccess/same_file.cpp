#include "fileaccess/same_file.h"

#include "platform/windows.h"

#include <cstring>

#include "platform/handle.h"
#include "util/os_version.h"

namespace {

// Each answers like GetShortPathNameA: 0 for failure, or the size needed when the buffer is too small.
using NameQuery = DWORD(WINAPI*)(const char* path, char* name, DWORD size);

DWORD WINAPI GetFinalName(const char* path, char* name, DWORD size) {
  if (!Util::IsVistaOrLater()) return 0;
  const Platform::KernelHandle file(
      CreateFileA(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file ? GetFinalPathNameByHandleA(file.Get(), name, size, FILE_NAME_NORMALIZED) : 0;
}

bool Ask(NameQuery query, const char* path, char (&name)[MAX_PATH]) {
  const DWORD length = query(path, name, MAX_PATH);
  return length > 0 && length < MAX_PATH;
}

}  // namespace

bool IsSameFile(const char* a, const char* b) {
  if (!a || !b) return false;
  if (_stricmp(a, b) == 0) return true;

  const NameQuery queries[] = {GetShortPathNameA, GetLongPathNameA, GetFinalName};
  for (const NameQuery query : queries) {
    char nameOfA[MAX_PATH];
    char nameOfB[MAX_PATH];
    if (Ask(query, a, nameOfA) && Ask(query, b, nameOfB)) return _stricmp(nameOfA, nameOfB) == 0;
  }
  return false;
}
