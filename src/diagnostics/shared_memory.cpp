/*
 * Opens a block of shared memory together with a mutex and an event, whose names are derived from
 * the block's own. Whoever creates the mutex owns it while the rest is set up, so others that take
 * a Lock wait until then. Close gives up all handles and makes the block reusable.
 */
#include "diagnostics/shared_memory.h"

#include "platform/com_types.h"
#include "platform/text.h"

namespace Util {
namespace {

using Platform::Format;

constexpr DWORD kMutexWaitMs = 1000;

std::string NewGuidText() {
  GUID id{};
  CoCreateGuid(&id);
  return Platform::ToAnsi(Platform::GuidText(id));
}

// The narrower the scope, the more goes into the name: in process 12 the base name x becomes
// Local\PID=12::x for Process.
std::string ObjectNameOf(SharingScope scope, const std::string& baseName) {
  const auto process = static_cast<int>(GetCurrentProcessId());
  const auto thread = static_cast<int>(GetCurrentThreadId());
  switch (scope) {
    case SharingScope::Thread:
      return Format("Local\\PID=%d::TID=%d::%s", process, thread, baseName.c_str());
    case SharingScope::Process:
      return Format("Local\\PID=%d::%s", process, baseName.c_str());
    case SharingScope::Session:
      return Format("Local\\%s", baseName.c_str());
    default:
      return Format("Global\\%s", baseName.c_str());
  }
}

}  // namespace

// An invalid block fails without waiting. The mutex_ member must be declared before outcome_,
// whose initializer uses it.
SharedMemoryBlock::Lock::Lock(const SharedMemoryBlock& block)
    : mutex_(block.mutex_.Get()), outcome_(block.IsValid() ? WaitForSingleObject(mutex_, kMutexWaitMs) : WAIT_FAILED) {}

// The wait for an abandoned mutex makes this thread its owner too; keeping it would shut out all others for good.
SharedMemoryBlock::Lock::~Lock() {
  if (outcome_ == WAIT_OBJECT_0 || outcome_ == WAIT_ABANDONED) ReleaseMutex(mutex_);
}

bool SharedMemoryBlock::Open(const char* baseName, unsigned flags) {
  Close();
  const std::string name = ObjectNameOf(scope_, baseName ? baseName : NewGuidText());
  const std::string mutexName = Format("%s::Mutex", name.c_str());
  const std::string eventName = Format("%s::Event", name.c_str());

  SetLastError(ERROR_SUCCESS);
  mutex_.Reset(CreateMutexA(nullptr, TRUE, mutexName.c_str()));
  if (!mutex_) return false;
  // Must be read before another call changes the error code. If the mutex existed, the request for
  // initial ownership was ignored, and this thread must not release it.
  const bool ownsMutex = GetLastError() != ERROR_ALREADY_EXISTS;

  event_.Reset(CreateEventA(nullptr, TRUE, TRUE, eventName.c_str()));
  mapping_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size_, name.c_str()));
  if (mapping_) view_.Reset(MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, size_));
  // Closing the handle would not release the mutex, so this comes before Close. Ownership is kept
  // only on request and with a mapped view.
  if (ownsMutex && !(view_ && (flags & kKeepMutex))) ReleaseMutex(mutex_.Get());

  objectName_ = name;
  if (!view_) Close();
  return IsValid();
}

void SharedMemoryBlock::Close() {
  event_.Reset();
  mutex_.Reset();
  view_.Reset();
  mapping_.Reset();
  objectName_.clear();
}

}  // namespace Util
