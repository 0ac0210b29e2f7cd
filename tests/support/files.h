// Files for tests. Each test program has a Wine prefix to itself, so nothing made there needs cleaning up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Testing {

// A new, empty folder on drive C:.
std::filesystem::path MakeScratchFolder();

// The file's bytes. Throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Creates or replaces the file, and the folders above it.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Testing
