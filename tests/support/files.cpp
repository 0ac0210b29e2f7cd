#include "support/files.h"

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "platform/file.h"
#include "platform/text.h"

namespace Testing {

std::filesystem::path MakeScratchFolder() {
  static std::atomic<int> count = 0;
  while (true) {
    const std::filesystem::path folder = Platform::Format("C:\\scratch\\%lx-%d", GetCurrentProcessId(), ++count);
    if (std::filesystem::create_directories(folder)) return folder;
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  auto bytes = Platform::ReadWholeFile(path.native());
  if (!bytes) throw std::runtime_error("cannot read " + path.string());
  return *bytes;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  if (!(file << bytes).flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace Testing
