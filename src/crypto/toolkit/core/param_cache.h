#pragma once

#include "crypto/toolkit/core/holders.h"

// An object's parameter values or key forms, each under the descriptor of its type. The cache does not own them; they
// lie in the object's resource list. A value may be null.
class CkParamCache {
 public:
  // Adds the value, or replaces the one under this descriptor; only adding can fail (kNoMemory).
  [[nodiscard]] int Put(const void* descriptor, const void* value);
  // kMissingParameter when there is none.
  [[nodiscard]] int Find(const void* descriptor, const void** value) const;
  bool Empty() const { return entries_.empty(); }

  // Null when there is none.
  template <class T = void>
  const T* Get(const void* descriptor) const {
    const void* value = nullptr;
    return Find(descriptor, &value) == 0 ? static_cast<const T*>(value) : nullptr;
  }

 private:
  struct Entry {
    const void* descriptor;
    const void* value;
  };

  CkArray<Entry> entries_;
};
