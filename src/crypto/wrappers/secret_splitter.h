// Splitting a secret into shares, all of which are needed to get it back.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "crypto/wrappers/algorithm.h"
#include "crypto/wrappers/buffer.h"

namespace Crypto {

// Works with 2 to 255 shares, each one byte longer than the secret.
class secretSplitter {
 public:
  // No shares on failure.
  std::vector<Buffer> Split(uint32_t count, ByteView secret);
  std::optional<Buffer> Combine(std::span<const ByteView> shares);

 private:
  Algorithm algorithm_;
};

}  // namespace Crypto
