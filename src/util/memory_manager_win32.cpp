// The manager itself and the two families of pointers. The handles are in memory_handles.cpp.
#include "util/memory_manager_win32.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/handle.h"
#include "platform/last_error.h"
#include "platform/lifetime.h"
#include "util/memory_diagnostics.h"
#include "util/os_version.h"

namespace Util {
namespace {

constexpr uintptr_t kHighestUnmappedAddress = 0xFFFF;
constexpr size_t kUnknownSize = static_cast<size_t>(-1);
// On this version of Windows a block shrinks through realloc, not in place.
constexpr uint32_t kMajorVersionWithoutExpand = 6;
constexpr char kCompatibilityLayersKey[] = R"(Software\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers)";

bool HasLayerFor(HKEY root, const char* upperCasePath) {
  Platform::RegistryKey key;
  if (RegOpenKeyExA(root, kCompatibilityLayersKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return false;
  for (DWORD index = 0;; ++index) {
    char name[MAX_PATH + 1];
    DWORD size = std::size(name);
    if (RegEnumValueA(key.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return false;
    if (std::strstr(CharUpperA(name), upperCasePath)) return true;
  }
}

bool RunsUnderCompatibilityLayer() {
  constexpr DWORD kExtensionLength = 4;
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length <= kExtensionLength) return false;
  path[length - kExtensionLength] = '\0';
  CharUpperA(path);
  return HasLayerFor(HKEY_LOCAL_MACHINE, path) || HasLayerFor(HKEY_CURRENT_USER, path);
}

uint32_t OSMajorVersion() {
  uint32_t platform = 0, build = 0, major = 0, minor = 0;
  GetOSVersionNumbers(platform, build, major, minor);
  return major;
}

bool ReportHeapCheck(bool sound, const char* heap, const SourceLocation& location) {
  if (!sound) PublishMemoryError(location, "%s heap validation failure", heap);
  return sound;
}

bool ReportValidation(bool valid, const char* family, const void* block, const SourceLocation& location) {
  if (!valid) PublishMemoryError(location, "Failure validating %s block at 0x%p", family, block);
  return valid;
}

size_t ReportSize(size_t size, const char* family, const SourceLocation& location) {
  if (size != kUnknownSize) return size;
  PublishMemoryError(location, "Failure getting size of %s block; possibly not a head pointer.", family);
  return 0;
}

bool VerifyResizable(void** block, const SourceLocation& location) {
  return VerifyNotNull(block, "pptr != NULL", location) && VerifyNotNull(*block, "*pptr != NULL", location);
}

void Fill(void* block, uint8_t value, size_t count, const SourceLocation& location) {
  if (VerifyNotNull(block, "ptr != NULL", location)) std::memset(block, value, count);
}

void Copy(void* destination, const void* source, size_t count, const SourceLocation& location) {
  if (VerifyNotNull(destination, "dst != NULL", location) && VerifyNotNull(source, "src != NULL", location))
    std::memmove(destination, source, count);
}

}  // namespace

IMemoryManager* MemoryManager() {
  static Platform::Immortal<MemoryManagerWin32> manager;
  return &*manager;
}

MemoryManagerWin32::MemoryManagerWin32() {
  const Platform::LastErrorGuard keepLastError;
  osMajorVersion_ = OSMajorVersion();
  compatibilityMode_ = RunsUnderCompatibilityLayer();
}

bool MemoryManagerWin32::CheckHeap() {
  return !TestFlag(CheckHeaps) || ReportHeapCheck(_heapchk() == _HEAPOK, "Standard (RTL)", FW_HERE);
}

bool MemoryManagerWin32::CheckPermanentHeap() {
  return !TestFlag(CheckHeaps) || ReportHeapCheck(HeapValidate(GetProcessHeap(), 0, nullptr), "'Permanent'", FW_HERE);
}

bool MemoryManagerWin32::CheckGlobalHeap() {
  return !TestFlag(CheckHeaps) || ReportHeapCheck(HeapValidate(GetProcessHeap(), 0, nullptr), "'Global'", FW_HERE);
}

bool MemoryManagerWin32::IsPlausiblePointer(const void* pointer, size_t size) {
  return reinterpret_cast<uintptr_t>(pointer) > kHighestUnmappedAddress || size == 0;
}

bool MemoryManagerWin32::IsValidBlock(const void* block, size_t size, size_t (IMemoryManager::*measure)(const void*)) {
  if (!block || !IsPlausiblePointer(block, size)) return false;
  if (TestFlag(ValidateSize) && size != 0 && (this->*measure)(block) < size) return false;
  return !TestFlag(ValidateContents) || IsNotReleasedMemory(block, size != 0 ? size : (this->*measure)(block));
}

// Standard pointers

void* MemoryManagerWin32::AllocPtrImpl(size_t size, MemInitFlag init) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckHeap);
  void* block = Zeroes(init, ZeroNewPtr) ? std::calloc(size, 1) : std::malloc(size);
  if (!block) PublishMemoryError(FW_HERE, "Failure allocating standard block of %zu bytes", size);
  return block;
}

void MemoryManagerWin32::FreePtr(void* block) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckHeap);
  if (!block) return;
  // Unlike memset, this fill is not dropped as a store that nobody reads.
  if (TestFlag(FillFreedPtr)) {
    for (size_t left = GetPtrSize(block); left > 0; --left)
      static_cast<volatile uint8_t*>(block)[left - 1] = kReleasedMemoryFill;
  }
  std::free(block);
}

bool MemoryManagerWin32::ReAllocPtrImpl(void** block, size_t size, MemInitFlag init) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckHeap);
  if (!VerifyResizable(block, FW_HERE)) return false;
  if (size != 0 && Zeroes(init, ZeroNewPtr) ? ResizePtrAndZero(*block, size) : ResizePtr(*block, size)) return true;
  PublishMemoryError(FW_HERE, "Compatibility mode is %d", compatibilityMode_);
  return false;
}

bool MemoryManagerWin32::ResizePtr(void*& block, size_t size) {
  if (size == 0) std::free(std::exchange(block, nullptr));
  void* resized = size == 0 ? std::malloc(0) : std::realloc(block, size);
  if (!resized) {
    PublishMemoryError(FW_HERE, "Failure resizing standard block to %zu bytes", size);
    return false;
  }
  block = resized;
  return true;
}

bool MemoryManagerWin32::ResizePtrAndZero(void*& block, size_t size) {
  const size_t oldSize = GetPtrSize(block);
  if (size == oldSize) return true;
  const bool inPlace = size < oldSize && osMajorVersion_ != kMajorVersionWithoutExpand && !compatibilityMode_;
  void* resized = inPlace ? _expand(block, size) : std::realloc(block, size);
  if (!resized) {
    PublishMemoryError(FW_HERE, "Failure resizing standard block from %zu bytes to %zu bytes", oldSize, size);
    return false;
  }
  block = resized;
  if (size > oldSize) FillPtr(static_cast<uint8_t*>(block) + oldSize, 0, size - oldSize);
  return true;
}

size_t MemoryManagerWin32::GetPtrSize(const void* block) {
  if (!VerifyNotNull(block, "ptr != NULL", FW_HERE)) return 0;
  return ReportSize(_msize(const_cast<void*>(block)), "standard", FW_HERE);
}

void MemoryManagerWin32::FillPtr(void* block, uint8_t value, size_t count) { Fill(block, value, count, FW_HERE); }

void MemoryManagerWin32::CopyPtr(void* destination, const void* source, size_t count) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckHeap);
  Copy(destination, source, count, FW_HERE);
}

void* MemoryManagerWin32::ClonePtr(const void* source, size_t size) {
  void* clone = VerifyNotNull(source, "src != NULL", FW_HERE) ? AllocPtr(size) : nullptr;
  if (clone && size != 0) CopyPtr(clone, source, size);
  return clone;
}

bool MemoryManagerWin32::ValidatePtr(const void* block, size_t size) {
  return ReportValidation(IsValidBlock(block, size, &IMemoryManager::GetPtrSize), "standard", block, FW_HERE);
}

// Permanent blocks

void* MemoryManagerWin32::AllocPermanentBlockImpl(size_t size, MemInitFlag init) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckPermanentHeap);
  void* block = HeapAlloc(GetProcessHeap(), Zeroes(init, ZeroNewPermanent) ? HEAP_ZERO_MEMORY : 0, size);
  if (!block) PublishMemoryError(FW_HERE, "Failure allocating forever block of %zu bytes", size);
  return block;
}

void MemoryManagerWin32::FreePermanentBlock(void* block) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckPermanentHeap);
  if (!VerifyNotNull(block, "ptr != NULL", FW_HERE)) return;
  if (TestFlag(FillFreedPermanent)) FillPermanentBlock(block, kReleasedMemoryFill, GetPermanentBlockSize(block));
  if (!HeapFree(GetProcessHeap(), 0, block))
    PublishMemoryError(FW_HERE, "Failure releasing forever block: error %lu", GetLastError());
}

bool MemoryManagerWin32::ReAllocPermanentBlockImpl(void** block, size_t size, MemInitFlag init) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckPermanentHeap);
  if (!VerifyResizable(block, FW_HERE)) return false;
  void* resized = HeapReAlloc(GetProcessHeap(), Zeroes(init, ZeroNewPermanent) ? HEAP_ZERO_MEMORY : 0, *block, size);
  if (!resized) {
    PublishMemoryError(FW_HERE, "Failure resizing forever block to %zu bytes", size);
    return false;
  }
  *block = resized;
  return true;
}

size_t MemoryManagerWin32::GetPermanentBlockSize(const void* block) {
  if (!VerifyNotNull(block, "ptr != NULL", FW_HERE)) return 0;
  return ReportSize(HeapSize(GetProcessHeap(), 0, block), "forever", FW_HERE);
}

void MemoryManagerWin32::FillPermanentBlock(void* block, uint8_t value, size_t count) {
  Fill(block, value, count, FW_HERE);
}

void MemoryManagerWin32::CopyPermanentBlock(void* destination, const void* source, size_t count) {
  const ScopedHeapCheck check(this, &MemoryManagerWin32::CheckPermanentHeap);
  Copy(destination, source, count, FW_HERE);
}

void* MemoryManagerWin32::ClonePermanentBlock(const void* source, size_t size) {
  void* clone = VerifyNotNull(source, "src != NULL", FW_HERE) ? AllocPermanentBlock(size) : nullptr;
  if (clone && size != 0) CopyPermanentBlock(clone, source, size);
  return clone;
}

bool MemoryManagerWin32::ValidatePermanentBlock(const void* block, size_t size) {
  const bool valid =
      VerifyNotNull(block, "ptr != NULL", FW_HERE) && IsValidBlock(block, size, &IMemoryManager::GetPermanentBlockSize);
  return ReportValidation(valid, "forever", block, FW_HERE);
}

}  // namespace Util
