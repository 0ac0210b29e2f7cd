#include "support/full_disk.h"

#include <stdexcept>
#include <string>

#include "support/files.h"
#include "support/imports.h"

// The program's import slots.
extern "C" decltype(&WriteFile) volatile __imp_WriteFile;
extern "C" decltype(&MoveFileExW) volatile __imp_MoveFileExW;

namespace Testing {
namespace {

const auto kSystemWriteFile = __imp_WriteFile;
const auto kSystemMoveFileEx = __imp_MoveFileExW;

constexpr uint64_t kLargestSmallDisk = uint64_t{64} << 20;

void RouteWritesTo(decltype(&::WriteFile) function) { RouteImport(__imp_WriteFile, function); }

template <ShortWrite ending>
BOOL WINAPI WriteHalf(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
  RouteWritesTo(kSystemWriteFile);
  kSystemWriteFile(file, bytes, count / 2, written, overlapped);
  if (ending == ShortWrite::Succeeds) {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

template <bool afterWriting>
BOOL WINAPI Die(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
  if (afterWriting) kSystemWriteFile(file, bytes, count, written, overlapped);
  return TerminateProcess(GetCurrentProcess(), ERROR_PROCESS_ABORTED);
}

template <bool afterMoving>
BOOL WINAPI DieMoving(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (afterMoving) kSystemMoveFileEx(from, to, flags);
  return TerminateProcess(GetCurrentProcess(), ERROR_PROCESS_ABORTED);
}

}  // namespace

FullDisk::FullDisk(ShortWrite ending) {
  RouteWritesTo(ending == ShortWrite::Fails ? WriteHalf<ShortWrite::Fails> : WriteHalf<ShortWrite::Succeeds>);
}

FullDisk::~FullDisk() { RouteWritesTo(kSystemWriteFile); }

void DieAtNextWrite(bool afterWriting) { RouteWritesTo(afterWriting ? Die<true> : Die<false>); }

std::filesystem::path SmallDiskFolder() { return R"(C:\ProgramData\Varnik)"; }

FilledDisk::FilledDisk(uint64_t room) : filler_(SmallDiskFolder() / "filler") {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(SmallDiskFolder().c_str(), &available, &total, nullptr) ||
      total.QuadPart > kLargestSmallDisk) {
    throw std::runtime_error(SmallDiskFolder().string() + " is not on a small disk of its own");
  }
  if (available.QuadPart > room) Testing::WriteFile(filler_, std::string(available.QuadPart - room, '\0'));
}

FilledDisk::~FilledDisk() {
  std::error_code ignored;
  std::filesystem::remove(filler_, ignored);
}

void DieAtNextMove(bool afterMoving) {
  RouteImport(__imp_MoveFileExW, afterMoving ? DieMoving<true> : DieMoving<false>);
}

}  // namespace Testing
