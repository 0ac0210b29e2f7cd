// Key material inside the toolkit, and the files that hold it.
#pragma once

#include <optional>

#include "crypto/toolkit/core/api.h"
#include "crypto/wrappers/buffer.h"

namespace Crypto {

class Key {
 public:
  // `format` is one whose material is a byte string: CkKeyBytes or an encoded RSA key. The toolkit keeps a copy.
  Key(CkParamType format, const Buffer& material);

  bool Valid() const { return valid_; }
  CkKey* Get() const { return key_.Get(); }
  // The length of the material.
  uint32_t Size() const { return size_; }

  // Locks others out while it reads. A missing or empty file gives none.
  static std::optional<Buffer> ReadKeyFile(const char* path);
  // Replaces the file or appends to it. Answers the number of bytes written.
  static uint32_t WriteKeyFile(const char* path, ByteView bytes, bool overwrite);

 private:
  CkKeyHolder key_;
  uint32_t size_;
  bool valid_;
};

}  // namespace Crypto
