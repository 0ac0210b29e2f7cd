// Random bytes for keys, IVs and padding.
#pragma once

#include <optional>

#include "crypto/wrappers/algorithm.h"
#include "crypto/wrappers/buffer.h"

namespace Crypto {

// A toolkit generator, seeded from the system when it is made.
class randgen {
 public:
  // The SHA-1 generator.
  randgen();
  explicit randgen(CkParamType type);

  bool Ready() const { return ready_; }
  // The random object for toolkit calls; null unless ready.
  CkAlgorithm* Get() const { return ready_ ? algorithm_.Get() : nullptr; }

  std::optional<Buffer> Generate(uint32_t length);

 private:
  bool Seed();

  Algorithm algorithm_;
  bool ready_;
};

}  // namespace Crypto
