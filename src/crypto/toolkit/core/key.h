// The key object as key formats and methods see it.
#pragma once

#include "crypto/toolkit/core/api.h"
#include "crypto/toolkit/core/param_cache.h"
#include "crypto/toolkit/core/resource_list.h"

struct CkKey {
  static constexpr uint32_t kTag = 0x150000;
  static constexpr uint32_t kTagMask = 0xFF0000;
  static constexpr uint32_t kKindMask = 0xFF;  // the kind of the type through which material was stored

  // The material in this format, from the cache or by conversion.
  [[nodiscard]] int GetForm(const CkKeyFormat& format, const void** value);

  template <class Form>
  [[nodiscard]] int GetForm(const CkKeyFormat& format, const Form** form) {
    const void* value = nullptr;
    const int status = GetForm(format, &value);
    *form = static_cast<const Form*>(value);
    return status;
  }

  CkResourceList resources;
  CkParamCache forms;
  uint32_t tag = kTag;
  const CkKey* self = this;
};

inline bool CkIsValid(const CkKey* key) {
  return key && key->self == key && (key->tag & CkKey::kTagMask) == CkKey::kTag;
}
