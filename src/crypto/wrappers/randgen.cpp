#include "crypto/wrappers/randgen.h"

#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/random/sha1_generator.h"
#include "crypto/wrappers/digest.h"
#include "crypto/wrappers/system.h"

namespace Crypto {

randgen::randgen() : randgen(CkParamRandomSha1) {}

randgen::randgen(CkParamType type) {
  ready_ =
      algorithm_.Bind(type) && CkRandomBegin(algorithm_.Get(), kCkRandomMethods, nullptr) == CkStatus::kOk && Seed();
}

bool randgen::Seed() {
  Digest digest(CkParamSha1);
  if (!GatherSeed(digest)) return false;
  const std::optional<Buffer> seed = digest.Final();
  return seed && CkRandomSeed(algorithm_.Get(), seed->Data(), seed->Length(), nullptr) == CkStatus::kOk;
}

std::optional<Buffer> randgen::Generate(uint32_t length) {
  Buffer bytes(length);
  if (!ready_ || !bytes.Valid() || CkRandomFill(algorithm_.Get(), bytes.Data(), length, nullptr) != CkStatus::kOk) {
    return std::nullopt;
  }
  bytes.SetLength(length);
  return bytes;
}

}  // namespace Crypto
