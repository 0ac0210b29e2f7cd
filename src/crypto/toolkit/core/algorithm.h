// The algorithm object as parameter types and method objects see it.
#pragma once

#include "crypto/toolkit/core/api.h"
#include "crypto/toolkit/core/method_object.h"
#include "crypto/toolkit/core/param_cache.h"
#include "crypto/toolkit/core/resource_list.h"

// An algorithm object's state flags. Binding sets those that admit a post-initialisation type.
namespace CkAlgorithmFlag {
constexpr uint32_t kBegun = 1 << 0;
constexpr uint32_t kAdmitsIv8 = 1 << 1;
constexpr uint32_t kAdmitsCurveTable = 1 << 2;
constexpr uint32_t kAdmitsSecondCurveTable = 1 << 3;
constexpr uint32_t kAdmitsIv16 = 1 << 4;
}  // namespace CkAlgorithmFlag

struct CkAlgorithm {
  static constexpr uint32_t kTag = 0x14000000;
  static constexpr uint32_t kTagMask = 0xFF000000;
  static constexpr uint32_t kKeylessDigestTag = kTag | 0x0D00;  // a digest that was begun without key

  CkResourceList resources;  // first, so that it outlives the method object
  CkParamCache params;
  CkBuffer encoding;  // what the descriptor's encode operation gave last
  CkOwned<CkMethodObject> method;
  uint32_t flags = 0;
  uint32_t tag = kTag;
  const CkAlgorithm* self = this;
};

inline bool CkIsValid(const CkAlgorithm* algorithm) {
  return algorithm && algorithm->self == algorithm && (algorithm->tag & CkAlgorithm::kTagMask) == CkAlgorithm::kTag;
}

// Whether the object is valid and bound for this family.
[[nodiscard]] int CkCheckBound(const CkAlgorithm* algorithm, CkMethodKind kind);
// Whether it is begun as well.
[[nodiscard]] int CkCheckBegun(const CkAlgorithm* algorithm, CkMethodKind kind);
