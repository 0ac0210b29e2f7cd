// Bytes to RFC 1113 (base64) text and back. An empty input fails in both directions.
#pragma once

#include <optional>

#include "crypto/wrappers/buffer.h"

namespace Crypto {

constexpr uint64_t EncodedLength(uint64_t byteCount) { return (byteCount + 2) / 3 * 4; }

std::optional<Buffer> Encode(const Buffer& bytes);
// Blanks, tabs and line ends are passed over.
std::optional<Buffer> Decode(const Buffer& text);

}  // namespace Crypto
