#include "support/full_disk.h"

// The program's import slot for WriteFile.
extern "C" decltype(&WriteFile) volatile __imp_WriteFile;

namespace Testing {
namespace {

const auto kSystemWriteFile = __imp_WriteFile;

void RouteWritesTo(decltype(&WriteFile) function) {
  void* slot = const_cast<decltype(&WriteFile)*>(&__imp_WriteFile);
  DWORD protection = 0;
  VirtualProtect(slot, sizeof function, PAGE_READWRITE, &protection);
  __imp_WriteFile = function;
  VirtualProtect(slot, sizeof function, protection, &protection);
}

BOOL WINAPI WriteHalf(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
  RouteWritesTo(kSystemWriteFile);
  kSystemWriteFile(file, bytes, count / 2, written, overlapped);
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

template <bool afterWriting>
BOOL WINAPI Die(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
  if (afterWriting) kSystemWriteFile(file, bytes, count, written, overlapped);
  return TerminateProcess(GetCurrentProcess(), ERROR_PROCESS_ABORTED);
}

}  // namespace

FullDisk::FullDisk() { RouteWritesTo(WriteHalf); }

FullDisk::~FullDisk() { RouteWritesTo(kSystemWriteFile); }

void DieAtNextWrite(bool afterWriting) { RouteWritesTo(afterWriting ? Die<true> : Die<false>); }

}  // namespace Testing
