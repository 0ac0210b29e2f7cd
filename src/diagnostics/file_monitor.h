// Tells listeners when a file has changed. Each watched folder has a thread; paths ignore case. Any thread may call.
#pragma once

#include <string>
#include <string_view>

namespace FileSystem {

class FileMonitorListener {
 public:
  // Runs on the folder's thread with the monitor locked, so it must not wait for a thread that uses the monitor. The
  // path is spelled as it was first registered.
  virtual void OnFileChanged(const char* path) = 0;

 protected:
  ~FileMonitorListener() = default;
};

// A file has changed when its time of last writing has, or when it is gone. A path that ends in "*" reports every
// change in its folder. With `debounce`, which the first listener of a path settles, a change within a second of the
// last report is never reported. A folder that cannot be watched reports nothing.
//
// Once a folder is watched, this module stays loaded until the process ends.
void BeginMonitoringFile(const char* path, FileMonitorListener* listener, bool debounce);

// On return the listener is not running on another thread, and is not called again. The threads stop when the last
// listener has gone.
void EndMonitoringFile(FileMonitorListener* listener);

// Forgets all listeners and stops the threads.
void StopAllWatching();

std::string GetWatchFolder(std::string_view path);

}  // namespace FileSystem
