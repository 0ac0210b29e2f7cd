#include "fileaccess/stream.h"

namespace FileSystem {

Util::Status ReadImage(FILE* stream, FileImage& image) {
  const int64_t length = _fseeki64(stream, 0, SEEK_END) == 0 ? _ftelli64(stream) : -1;
  if (length < 0 || _fseeki64(stream, 0, SEEK_SET) != 0) return Util::Status::Failed();

  FileImage read;
  read.size = static_cast<size_t>(length);
  read.bytes.reset(static_cast<unsigned char*>(Util::MemoryManager()->AllocPtr(read.size)));
  if (!read.bytes) return Util::Status::InsufficientMemory();
  if (std::fread(read.bytes.get(), 1, read.size, stream) != read.size) return Util::Status::Failed();
  image = std::move(read);
  return Util::Status::Succeeded();
}

}  // namespace FileSystem
