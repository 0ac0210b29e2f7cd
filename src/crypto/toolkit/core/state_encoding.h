// Snapshots of a running method: a tag that names the algorithm, then the method's context byte for byte. A context
// that is encoded this way holds no pointers and no unnamed padding.
#pragma once

#include "crypto/toolkit/core/algorithm.h"

// For an algorithm object begun as `descriptor`. The bytes are its own, and the next call overwrites them.
[[nodiscard]] int CkEncodeState(CkAlgorithm* algorithm, const CkAlgorithmDescriptor& descriptor, CkMethodKind kind,
                                CkBytes tag, CkBytes* encoding);

// Replaces the context of an object that has just been begun. The snapshot is outside input: kBadParameter unless its
// length and tag are right and `isSound` accepts its counts and indexes.
template <class Context>
[[nodiscard]] int CkRestoreState(CkAlgorithm& algorithm, CkBytes tag, const CkBytes* encoding,
                                 bool (*isSound)(const Context&)) {
  static_assert(std::has_unique_object_representations_v<Context>);
  const CkMethodInstance& method = *algorithm.method->Instance();
  CkBytes rest = encoding ? *encoding : CkBytes{};
  CkBytes given;
  CkBytes state;
  if (!rest.data || !rest.Take(tag.length, given) || given != tag || !rest.Take(sizeof(Context), state) ||
      !rest.empty() || method.ContextSize() != sizeof(Context)) {
    return CkStatus::kBadParameter;
  }
  CkWiped<Context> wiped;
  Context& context = wiped;
  CkMemCopy(&context, state.data, sizeof context);
  if (!isSound(context)) return CkStatus::kBadParameter;
  CkMemCopy(method.Context(), &context, sizeof context);
  return CkStatus::kOk;
}
