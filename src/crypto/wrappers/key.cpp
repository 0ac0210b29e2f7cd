#include "crypto/wrappers/key.h"

#include "crypto/wrappers/system.h"

namespace Crypto {

Key::Key(CkParamType format, const Buffer& material) : size_(material.Length()) {
  const CkBytes bytes{material.Data(), material.Length()};
  valid_ = material.Valid() && CkKeyCreate(key_.Put()) == CkStatus::kOk &&
           CkKeySetData(Get(), format, &bytes) == CkStatus::kOk;
}

std::optional<Buffer> Key::ReadKeyFile(const char* path) {
  std::optional<Buffer> text = ReadFileBytes(path, Sharing::Nothing);
  if (text && text->Length() == 0) text.reset();
  return text;
}

uint32_t Key::WriteKeyFile(const char* path, ByteView bytes, bool overwrite) {
  return WriteFileBytes(path, bytes, overwrite ? WriteMode::Replace : WriteMode::Append, Sharing::ReadOnly).value_or(0);
}

}  // namespace Crypto
