// A named record in memory, with a named mutex to guard it.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <string>

#include "platform/handle.h"

namespace Util {

// Who finds the same record under one base name.
enum class SharingScope : uint32_t { Thread = 1, Process = 2, Session = 3, Machine = 4 };

class SharedMemoryBlock {
 public:
  // For Open: a mutex that the call creates stays owned by the calling thread.
  static constexpr unsigned kKeepMutex = 1;

  // Holds the mutex, unless that was abandoned or not to be had within a second.
  class Lock {
   public:
    explicit Lock(const SharedMemoryBlock& block);
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();

    explicit operator bool() const { return outcome_ == WAIT_OBJECT_0; }

   private:
    const HANDLE mutex_;
    const DWORD outcome_;
  };

  SharedMemoryBlock(SharingScope scope, DWORD size) : scope_(scope), size_(size) {}

  // Opens the record, or creates it filled with zeros. A null name stands for a new GUID.
  [[nodiscard]] bool Open(const char* baseName, unsigned flags = 0);
  void Close();

  bool IsValid() const { return static_cast<bool>(view_); }
  const std::string& ObjectName() const { return objectName_; }

 protected:
  void* View() const { return view_.Get(); }

 private:
  const SharingScope scope_;
  const DWORD size_;
  std::string objectName_;
  Platform::KernelHandle mapping_;
  Platform::UniqueHandle<void*, UnmapViewOfFile> view_;
  Platform::KernelHandle mutex_;
  Platform::KernelHandle event_;  // always signalled; nothing here uses it
};

template <class Record>
class SharedMemory : public SharedMemoryBlock {
 public:
  explicit SharedMemory(SharingScope scope) : SharedMemoryBlock(scope, sizeof(Record)) {}

  Record* operator->() const { return static_cast<Record*>(View()); }
};

}  // namespace Util
