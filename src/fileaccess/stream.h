// C run-time streams.
#pragma once

#include <cstdio>
#include <memory>

#include "util/memory_manager.h"
#include "util/status.h"

namespace FileSystem {

struct StreamCloser {
  void operator()(FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<FILE, StreamCloser>;

// A file's bytes in a block of the memory manager.
struct FileImage {
  std::unique_ptr<unsigned char, Util::FreePtrDeleter> bytes;
  size_t size = 0;
};

// Reads a binary stream from its start to its end. `image` is written only on success.
[[nodiscard]] Util::Status ReadImage(FILE* stream, FileImage& image);

}  // namespace FileSystem
