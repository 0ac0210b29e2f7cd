#include "crypto/content/secure_version_signature.h"

namespace SCE {

void SecureVersionSignature::SetFromBytes(const Bytes& bytes) {
  uint64_t fields = 0;
  for (size_t i = 0; i < kSize; ++i) fields |= uint64_t{bytes[i]} << (8 * i);
  version_ = static_cast<uint16_t>(fields);
  algorithm_ = static_cast<uint32_t>(fields >> 16);
}

SecureVersionSignature::Bytes SecureVersionSignature::ToBytes() const {
  const uint64_t fields = version_ | uint64_t{algorithm_} << 16;
  Bytes bytes;
  for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<uint8_t>(fields >> (8 * i));
  return bytes;
}

}  // namespace SCE
