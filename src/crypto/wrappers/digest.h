// Hashing with MD5, SHA-1 or SHA-256.
#pragma once

#include <optional>

#include "crypto/wrappers/algorithm.h"
#include "crypto/wrappers/buffer.h"

namespace Crypto {

class Digest {
 public:
  explicit Digest(CkParamType type) : type_(type) { Init(); }

  // Drops what has been added so far.
  bool Init();
  bool Ready() const { return ready_; }

  // False for an empty input.
  [[nodiscard]] bool Update(ByteView bytes);
  [[nodiscard]] bool Update(const Buffer& input) { return Update(input.View()); }
  std::optional<Buffer> Final();

  // Update and Final in one, so an empty input has no digest.
  std::optional<Buffer> Compute(const Buffer& input);

 private:
  CkParamType type_;
  Algorithm algorithm_;
  bool ready_ = false;
};

}  // namespace Crypto
