#include "requestprocessor/verification/calling_module.h"

#include "platform/windows.h"

#include <dbghelp.h>

#include <mutex>
#include <new>
#include <vector>

#include "platform/handle.h"
#include "platform/lifetime.h"
#include "platform/module.h"
#include "platform/text.h"
#include "util/cstring.h"

namespace {

// DbgHelp is single-threaded.
std::mutex& DbgHelpLock() {
  static Platform::Immortal<std::mutex> lock;
  return *lock;
}

// DbgHelp tells its users apart by their process handles. Under the pseudo handle we would share, and then end, the
// symbol session that the client may have.
Platform::KernelHandle OwnProcessHandle() {
  const HANDLE process = GetCurrentProcess();
  HANDLE copy = nullptr;
  const bool copied = DuplicateHandle(process, process, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  return Platform::KernelHandle(copied ? copy : nullptr);
}

struct LoadedModule {
  DWORD64 base;
  ULONG size;
};

std::vector<LoadedModule> ListModules(HANDLE process) {
  // No exception may pass through DbgHelp.
  const auto add = [](PCSTR, DWORD64 base, ULONG size, void* list) -> BOOL {
    try {
      static_cast<std::vector<LoadedModule>*>(list)->push_back({base, size});
      return TRUE;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  };
  std::vector<LoadedModule> modules;
  EnumerateLoadedModules64(process, add, &modules);
  return modules;
}

HMODULE FindModuleOfAddress(const std::vector<LoadedModule>& modules, DWORD64 address) {
  for (const auto& [base, size] : modules) {
    if (address >= base && address - base < size) return reinterpret_cast<HMODULE>(base);
  }
  return nullptr;
}

// These two answer from the loaded images, so that no symbols need be loaded, from a symbol server least of all.
void* CALLBACK FindUnwindEntry(HANDLE, DWORD64 address) {
  DWORD64 imageBase = 0;
  return RtlLookupFunctionEntry(address, &imageBase, nullptr);
}

DWORD64 CALLBACK FindImageBase(HANDLE, DWORD64 address) {
  void* imageBase = nullptr;
  return reinterpret_cast<DWORD64>(RtlPcToFileHeader(reinterpret_cast<void*>(address), &imageBase));
}

std::string PathOf(HMODULE module) { return Platform::ToAnsi(Platform::ModulePath(module)); }

std::optional<std::string> WalkToOtherModule(HANDLE process) {
  CONTEXT context{};
  RtlCaptureContext(&context);
  STACKFRAME64 frame{};
  frame.AddrPC = {context.Rip, 0, AddrModeFlat};
  frame.AddrFrame = {context.Rbp, 0, AddrModeFlat};
  frame.AddrStack = {context.Rsp, 0, AddrModeFlat};

  const std::vector<LoadedModule> modules = ListModules(process);
  const std::string ownPath = PathOf(Platform::ThisModule());
  while (StackWalk64(IMAGE_FILE_MACHINE_AMD64, process, GetCurrentThread(), &frame, &context, nullptr, FindUnwindEntry,
                     FindImageBase, nullptr)) {
    const HMODULE module = FindModuleOfAddress(modules, frame.AddrPC.Offset);
    if (!module) break;
    std::string path = PathOf(module);
    if (Util::StrCompare(path.c_str(), ownPath.c_str(), Util::kIgnoreCase) != 0) return path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindCallingModule() {
  const std::lock_guard guard(DbgHelpLock());
  const Platform::KernelHandle process = OwnProcessHandle();
  if (!process || !SymInitialize(process.Get(), nullptr, FALSE)) return std::nullopt;
  const Platform::ScopeExit endSession([&] { SymCleanup(process.Get()); });
  return WalkToOtherModule(process.Get());
}
