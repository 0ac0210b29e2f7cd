#include "support/message_box.h"

namespace Testing {
namespace {

constexpr char kDialogClass[] = "#32770";
constexpr int kTextControl = 0xFFFF;
constexpr DWORD kPollMs = 10;

std::string TextOf(HWND window) {
  std::string text(GetWindowTextLengthA(window) + 1, '\0');
  text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size())));
  return text;
}

HWND FindOwnBox() {
  for (HWND box = nullptr; (box = FindWindowExA(nullptr, box, kDialogClass, nullptr));) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(box)) return box;
  }
  return nullptr;
}

}  // namespace

MessageBoxUser::MessageBoxUser(int button)
    : button_(button), watcher_([this](const std::stop_token& stop) {
        for (; !stop.stop_requested(); Sleep(kPollMs)) {
          if (HWND box = FindOwnBox()) Answer(box);
        }
      }) {}

std::vector<MessageBoxUser::Box> MessageBoxUser::Seen() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

void MessageBoxUser::Answer(HWND box) {
  {
    const std::lock_guard lock(mutex_);
    seen_.push_back({TextOf(box), TextOf(GetDlgItem(box, kTextControl))});
  }
  PostMessageA(box, WM_COMMAND, button_, 0);
  while (IsWindow(box)) Sleep(kPollMs);
}

}  // namespace Testing
