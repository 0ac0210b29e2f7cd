// The owner of one toolkit algorithm object.
#pragma once

#include "crypto/toolkit/core/api.h"

namespace Crypto {

class Algorithm {
 public:
  // Starts afresh with an object bound to the type, since the toolkit binds an object only once.
  [[nodiscard]] bool Bind(CkParamType type, const void* value = nullptr) {
    return CkAlgorithmCreate(object_.Put()) == CkStatus::kOk &&
           CkAlgorithmSetParams(Get(), type, value) == CkStatus::kOk;
  }

  CkAlgorithm* Get() const { return object_.Get(); }

 private:
  CkAlgorithmHolder object_;
};

}  // namespace Crypto
