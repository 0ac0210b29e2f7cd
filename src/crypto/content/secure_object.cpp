#include "crypto/content/secure_object.h"

#include <algorithm>
#include <cstdlib>

namespace SCE {

Result ISecureObject::CopyToNewBlock(const Buffer& content, void** out, unsigned* outLength) {
  auto* block = static_cast<uint8_t*>(std::malloc(std::max(content.Length(), 1u)));
  if (!block) return kOutOfMemory;
  std::ranges::copy(content.View(), block);
  *out = block;
  *outLength = content.Length();
  return kSuccess;
}

Result Store(std::optional<Buffer> output, Buffer& target, Result failure) {
  if (!output) return failure;
  target = std::move(*output);
  return kSuccess;
}

}  // namespace SCE
