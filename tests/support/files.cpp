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

Platform::KernelHandle HoldFile(const std::filesystem::path& path, DWORD sharing, DWORD access) {
  Platform::KernelHandle file(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) throw std::runtime_error("cannot hold " + path.string());
  return file;
}

std::string ShortPath(const std::filesystem::path& path) {
  char shortPath[MAX_PATH] = {};
  GetShortPathNameA(path.string().c_str(), shortPath, MAX_PATH);
  return shortPath;
}

}  // namespace Testing
