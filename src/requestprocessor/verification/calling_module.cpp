#include "requestprocessor/verification/calling_module.h"

#include "platform/windows.h"

#include <dbghelp.h>

#include <mutex>

#include "platform/handle.h"
#include "platform/lifetime.h"
#include "platform/module.h"

namespace {

// DbgHelp is single-threaded.
std::mutex& DbgHelpLock() {
  static Platform::Immortal<std::mutex> lock;
  return *lock;
}

// DbgHelp tells its users apart by their process handles. Under the pseudo handle it might load symbols into the
// session that the client may have.
Platform::KernelHandle OwnProcessHandle() {
  const HANDLE process = GetCurrentProcess();
  HANDLE copy = nullptr;
  const bool copied = DuplicateHandle(process, process, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  return Platform::KernelHandle(copied ? copy : nullptr);
}

HMODULE FindModuleOfAddress(DWORD64 address) {
  void* imageBase = nullptr;
  return static_cast<HMODULE>(RtlPcToFileHeader(reinterpret_cast<void*>(address), &imageBase));
}

// These two answer from the loaded images, so the walk needs no symbol session: starting one takes far longer than the
// walk, and may lead to a symbol server.
void* CALLBACK FindUnwindEntry(HANDLE, DWORD64 address) {
  DWORD64 imageBase = 0;
  return RtlLookupFunctionEntry(address, &imageBase, nullptr);
}

DWORD64 CALLBACK FindImageBase(HANDLE, DWORD64 address) {
  return reinterpret_cast<DWORD64>(FindModuleOfAddress(address));
}

std::optional<std::wstring> WalkToOtherModule(HANDLE process) {
  CONTEXT context{};
  RtlCaptureContext(&context);
  STACKFRAME64 frame{};
  frame.AddrPC = {context.Rip, 0, AddrModeFlat};
  frame.AddrFrame = {context.Rbp, 0, AddrModeFlat};
  frame.AddrStack = {context.Rsp, 0, AddrModeFlat};

  while (StackWalk64(IMAGE_FILE_MACHINE_AMD64, process, GetCurrentThread(), &frame, &context, nullptr, FindUnwindEntry,
                     FindImageBase, nullptr)) {
    const HMODULE module = FindModuleOfAddress(frame.AddrPC.Offset);
    if (!module) break;
    if (module == Platform::ThisModule()) continue;
    std::wstring path = Platform::ModulePath(module);
    return path.empty() ? std::nullopt : std::optional(std::move(path));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::wstring> FindCallingModule() {
  const std::lock_guard guard(DbgHelpLock());
  const Platform::KernelHandle process = OwnProcessHandle();
  return process ? WalkToOtherModule(process.Get()) : std::nullopt;
}
