#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "crypto/wrappers/system.h"

namespace Crypto {
namespace {

class OpenFile {
 public:
  OpenFile(const char* path, int access, Sharing sharing) {
    const int deny = sharing == Sharing::Anything ? _SH_DENYNO : sharing == Sharing::ReadOnly ? _SH_DENYWR : _SH_DENYRW;
    if (path) descriptor_ = _sopen(path, access | _O_BINARY | _O_NOINHERIT, deny, _S_IREAD | _S_IWRITE);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (*this) _close(descriptor_);
  }

  explicit operator bool() const { return descriptor_ >= 0; }
  int Get() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

}  // namespace

std::optional<Buffer> ReadFileBytes(const char* path, Sharing sharing, uint64_t limit) {
  const OpenFile file(path, _O_RDONLY, sharing);
  struct _stat64 status;
  if (!file || _fstat64(file.Get(), &status) != 0) return std::nullopt;
  const uint64_t size = std::min<uint64_t>(status.st_size, limit);
  if (size > INT_MAX) return std::nullopt;

  Buffer bytes(size);
  if (!bytes.Valid() || _read(file.Get(), bytes.Data(), size) != static_cast<int>(size)) return std::nullopt;
  bytes.SetLength(size);
  return bytes;
}

std::optional<uint32_t> WriteFileBytes(const char* path, ByteView bytes, WriteMode mode, Sharing sharing) {
  if (bytes.size() > INT_MAX) return std::nullopt;
  const OpenFile file(path, _O_RDWR | _O_CREAT | (mode == WriteMode::Replace ? _O_TRUNC : _O_APPEND), sharing);
  if (!file) return std::nullopt;
  const int written = bytes.empty() ? 0 : _write(file.Get(), bytes.data(), bytes.size());
  if (written < 0) return std::nullopt;
  return written;
}

}  // namespace Crypto
