#include "diagnostics/file_monitor.h"

#include "platform/windows.h"

#include <process.h>

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "platform/lifetime.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/text.h"

namespace FileSystem {
namespace {

constexpr ULONGLONG kDebounceMs = 1001;
constexpr DWORD kStopWaitMs = 15000;
constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;
// Leaves room for the rest of an event's name within 259 characters.
constexpr size_t kLongestPathInName = 200;

std::optional<uint64_t> LastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA status;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &status)) return std::nullopt;
  return uint64_t{status.ftLastWriteTime.dwHighDateTime} << 32 | status.ftLastWriteTime.dwLowDateTime;
}

class WatchedFile {
 public:
  WatchedFile(std::string path, bool debounce) : path_(std::move(path)), debounce_(debounce) {}

  const std::string& Path() const { return path_; }
  bool HasListeners() const { return !listeners_.empty(); }
  void Add(FileMonitorListener* listener) {
    if (!Has(listener)) listeners_.push_back(listener);
  }
  void Remove(FileMonitorListener* listener) { std::erase(listeners_, listener); }
  void RemoveAll() { listeners_.clear(); }

  void CheckAndNotify() {
    const auto before = std::exchange(lastWrite_, ReadStatus());
    if (lastWrite_ && lastWrite_ == before) return;
    if (debounce_ && lastNotified_ && GetTickCount64() - *lastNotified_ < kDebounceMs) return;
    // A listener may remove itself or another.
    for (FileMonitorListener* const listener : std::vector(listeners_)) {
      if (Has(listener)) listener->OnFileChanged(path_.c_str());
    }
    lastNotified_ = GetTickCount64();
  }

 private:
  bool Has(FileMonitorListener* listener) const { return std::ranges::count(listeners_, listener) != 0; }
  std::optional<uint64_t> ReadStatus() const { return path_.ends_with('*') ? std::nullopt : LastWriteTime(path_); }

  const std::string path_;
  const bool debounce_;
  std::vector<FileMonitorListener*> listeners_;
  std::optional<uint64_t> lastWrite_ = ReadStatus();
  std::optional<ULONGLONG> lastNotified_;
};

// Shared between the registry and the folder's thread, so that either may go first.
struct WatchedFolder {
  std::string folder;
  std::list<WatchedFile> files;
  Platform::UniqueHandle<HANDLE, FindCloseChangeNotification> notification;
  Platform::KernelHandle stopEvent;
  Platform::KernelHandle thread;
};

using Folders = std::vector<std::shared_ptr<WatchedFolder>>;

struct WatchRegistry {
  std::recursive_mutex lock;  // guards all of this, and the folders' files
  Folders folders;
  bool inListener = false;
};

WatchRegistry& Registry() {
  static Platform::Immortal<WatchRegistry> registry;
  return *registry;
}

void CheckFiles(WatchedFolder& folder) {
  const std::lock_guard lock(Registry().lock);
  Registry().inListener = true;
  for (WatchedFile& file : folder.files) {
    try {
      file.CheckAndNotify();
    } catch (...) {
      // From here a listener's exception would end the process.
    }
  }
  Registry().inListener = false;
}

unsigned __stdcall DirectoryWatchThread(void* argument) {
  const std::unique_ptr<std::shared_ptr<WatchedFolder>> share(static_cast<std::shared_ptr<WatchedFolder>*>(argument));
  WatchedFolder& folder = **share;
  const HANDLE signals[] = {folder.stopEvent.Get(), folder.notification.Get()};
  bool armed = true;
  while (armed && WaitForMultipleObjects(std::size(signals), signals, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    armed = FindNextChangeNotification(folder.notification.Get());
    CheckFiles(folder);
  }
  return 0;
}

// The GUID keeps processes that watch the same file from stopping each other.
Platform::KernelHandle CreateStopEvent(std::string_view path) {
  std::string flatPath(path.substr(0, kLongestPathInName));
  std::ranges::replace(flatPath, '\\', '-');
  GUID id{};
  if (FAILED(CoCreateGuid(&id))) return {};
  std::string idText = Platform::Format("%08lx-%04x-%04x-", id.Data1, id.Data2, id.Data3);
  for (const unsigned char byte : id.Data4) idText += Platform::Format("%02x", byte);
  const std::string name = Platform::Format("BeginMonitoringFile-%s-%s", flatPath.c_str(), idText.c_str());
  return Platform::KernelHandle(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
}

// The notification is asked for here and not by the thread, so that no change after this call is missed.
void StartWatching(const std::shared_ptr<WatchedFolder>& folder, std::string_view path) {
  folder->stopEvent = CreateStopEvent(path);
  folder->notification.Reset(FindFirstChangeNotificationA(folder->folder.c_str(), FALSE, kWatchedChanges));
  if (!folder->stopEvent || !folder->notification) return;
  // The thread must not outlive its code.
  Platform::PinThisModule();
  auto share = std::make_unique<std::shared_ptr<WatchedFolder>>(folder);
  const uintptr_t thread = _beginthreadex(nullptr, 0, DirectoryWatchThread, share.get(), 0, nullptr);
  folder->thread.Reset(reinterpret_cast<HANDLE>(thread));
  if (folder->thread) std::ignore = share.release();
}

struct WatchEntries {
  WatchedFolder* folder = nullptr;
  WatchedFile* file = nullptr;
};

WatchEntries FindWatchEntries(std::string_view folder, std::string_view path) {
  for (const auto& entry : Registry().folders) {
    if (!Platform::EqualsNoCase(entry->folder, folder)) continue;
    for (WatchedFile& file : entry->files) {
      if (Platform::EqualsNoCase(file.Path(), path)) return {entry.get(), &file};
    }
    return {entry.get()};
  }
  return {};
}

// Releases the lock before it waits, since the threads need it to get to their end.
void StopThreads(std::unique_lock<std::recursive_mutex> lock) {
  const Folders folders = std::exchange(Registry().folders, {});
  for (const auto& folder : folders) {
    for (WatchedFile& file : folder->files) file.RemoveAll();
    if (folder->thread) SetEvent(folder->stopEvent.Get());
  }
  // A listener's thread holds the lock once more. Threads that nobody waits for end by themselves, and call no one.
  if (Registry().inListener) return;
  lock.unlock();
  for (const auto& folder : folders) {
    if (folder->thread) WaitForSingleObject(folder->thread.Get(), kStopWaitMs);
  }
}

}  // namespace

void BeginMonitoringFile(const char* path, FileMonitorListener* listener, bool debounce) {
  const std::string folder = GetWatchFolder(path);
  const std::lock_guard lock(Registry().lock);
  WatchEntries entries = FindWatchEntries(folder, path);
  if (!entries.folder) {
    const auto& added = Registry().folders.emplace_back(std::make_shared<WatchedFolder>());
    added->folder = folder;
    StartWatching(added, path);
    entries.folder = added.get();
  }
  if (!entries.file) entries.file = &entries.folder->files.emplace_back(path, debounce);
  entries.file->Add(listener);
}

void EndMonitoringFile(FileMonitorListener* listener) {
  std::unique_lock lock(Registry().lock);
  bool listenersLeft = false;
  for (const auto& folder : Registry().folders) {
    for (WatchedFile& file : folder->files) {
      file.Remove(listener);
      listenersLeft |= file.HasListeners();
    }
  }
  if (!listenersLeft) StopThreads(std::move(lock));
}

void StopAllWatching() { StopThreads(std::unique_lock(Registry().lock)); }

std::string GetWatchFolder(std::string_view path) {
  const size_t length = Platform::FolderLength(path);
  if (length == 0) return ".";
  // A root keeps its backslash: "C:" alone is the current folder of that drive.
  const bool isRoot = length == 1 || path[length - 2] == ':';
  return std::string(path.substr(0, isRoot ? length : length - 1));
}

}  // namespace FileSystem
