#pragma once

#include "platform/windows.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

// While this lives, it presses a button, such as IDOK, in every message box of this process and notes what the box
// showed. The test program needs the DESKTOP option.
class MessageBoxUser {
 public:
  struct Box {
    std::string title;
    std::string text;
  };

  explicit MessageBoxUser(int button);

  std::vector<Box> Seen() const;

 private:
  void Answer(HWND box);

  const int button_;
  mutable std::mutex mutex_;
  std::vector<Box> seen_;
  std::jthread watcher_;
};

}  // namespace Testing
