#include "platform/windows.h"

#include <bcrypt.h>

#include <cstring>

#include "crypto/wrappers/digest.h"
#include "crypto/wrappers/system.h"
#include "platform/lifetime.h"

namespace Crypto {
namespace {

constexpr uint32_t kSystemRandomSize = 32;
constexpr UINT kAllInput = 0x1CFF;

// Whatever a call cannot tell stays zero.
struct MachineState {
  DWORD ticks[2];
  LARGE_INTEGER counter;
  SYSTEM_INFO system;
  char computerName[16];
  char userName[256];
  MEMORYSTATUS memory;
  HANDLE heap;
  OSVERSIONINFOA version;
  char drives[256];
  POINT cursor;
  DWORD queueStatus;
  HWND clipboardOwner;
  HANDLE process;
  DWORD processId;
};

struct VolumeState {
  char name[20];
  DWORD serialNumber;
  DWORD maximumComponentLength;
  DWORD flags;
  char fileSystem[20];
  DWORD sectorsPerCluster;
  DWORD bytesPerSector;
  DWORD freeClusters;
  DWORD clusters;
};

template <class Record>
bool Feed(Digest& digest, const Record& record) {
  return digest.Update(ByteView(reinterpret_cast<const uint8_t*>(&record), sizeof record));
}

void ReadMachineState(MachineState& state) {
  std::memset(&state, 0, sizeof state);
  for (DWORD& ticks : state.ticks) ticks = GetTickCount();
  QueryPerformanceCounter(&state.counter);
  GetSystemInfo(&state.system);
  DWORD size = sizeof state.computerName;
  GetComputerNameA(state.computerName, &size);
  size = sizeof state.userName;
  GetUserNameA(state.userName, &size);
  GlobalMemoryStatus(&state.memory);
  state.heap = GetProcessHeap();
  state.version.dwOSVersionInfoSize = sizeof state.version;
  GetVersionExA(&state.version);
  // 26 drives of 4 characters always fit.
  GetLogicalDriveStringsA(sizeof state.drives - 1, state.drives);
  GetCursorPos(&state.cursor);
  state.queueStatus = GetQueueStatus(kAllInput);
  state.clipboardOwner = GetClipboardOwner();
  state.process = GetCurrentProcess();
  state.processId = GetCurrentProcessId();
}

bool FeedFixedDrives(Digest& digest, const char* drives) {
  // The thread's mode, since the process's belongs to the client.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  const Platform::ScopeExit restore([&] { SetThreadErrorMode(previousMode, nullptr); });

  for (const char* root = drives; *root; root += std::strlen(root) + 1) {
    if (GetDriveTypeA(root) != DRIVE_FIXED) continue;
    VolumeState volume{};
    GetVolumeInformationA(root, volume.name, sizeof volume.name, &volume.serialNumber, &volume.maximumComponentLength,
                          &volume.flags, volume.fileSystem, sizeof volume.fileSystem);
    GetDiskFreeSpaceA(root, &volume.sectorsPerCluster, &volume.bytesPerSector, &volume.freeClusters, &volume.clusters);
    if (!Feed(digest, volume)) return false;
  }
  return true;
}

bool FeedCounter(Digest& digest) {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return Feed(digest, counter);
}

// Clocks and names can be guessed; this is what makes the seed fit for keys.
bool FeedSystemRandom(Digest& digest) {
  Buffer random(kSystemRandomSize);
  random.SetLength(kSystemRandomSize);
  return random.Valid() &&
         BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.Data(), random.Length(), BCRYPT_USE_SYSTEM_PREFERRED_RNG)) &&
         digest.Update(random);
}

}  // namespace

bool GatherSeed(Digest& digest) {
  MachineState state;
  ReadMachineState(state);
  return Feed(digest, state) && FeedFixedDrives(digest, state.drives) && FeedCounter(digest) &&
         FeedSystemRandom(digest);
}

}  // namespace Crypto
