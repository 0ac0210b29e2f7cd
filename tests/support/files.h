// Files for tests. Each test program has a Wine prefix to itself, so nothing made there needs cleaning up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/handle.h"

namespace Testing {

// A new, empty folder on drive C:.
std::filesystem::path MakeScratchFolder();

// The file's bytes. Throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Creates or replaces the file, and the folders above it.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Keeps the file open as another program would. By default that keeps everybody else out.
Platform::KernelHandle HoldFile(const std::filesystem::path& path, DWORD sharing = 0, DWORD access = GENERIC_READ);

// The 8.3 form of an existing path.
std::string ShortPath(const std::filesystem::path& path);

}  // namespace Testing
