// Parameter types: how an algorithm or a key format joins the toolkit. Each is a constant descriptor and a function
// that names it, both in the algorithm's own file:
//
//   constexpr CkAlgorithmClass kClass = {CkBindNoParams, MakeMethodObject};
//   const CkAlgorithmDescriptor kCkExample = {&kClass};
//   int CkParamExample(const void** descriptor) { return CkDescribe(kCkExample, descriptor); }
#pragma once

#include "crypto/toolkit/core/bytes.h"
#include "crypto/toolkit/core/holders.h"

class CkMethodObject;
struct CkAlgorithm;
struct CkAlgorithmDescriptor;
struct CkKey;
struct CkMethodRecord;

// Stores the address of its descriptor, which is the type's identity, and answers the descriptor's kind.
using CkParamType = int (*)(const void** descriptor);

namespace CkParamKind {
constexpr int kAlgorithm = 0;
constexpr int kKeyFormat = 1;
constexpr int kProvider = 2;
}  // namespace CkParamKind

// A null-terminated array.
using CkMethodList = const CkMethodRecord* const*;

// What related algorithm types share. The objects given to these operations are valid.
struct CkAlgorithmClass {
  // Checks the caller's value, copies it into algorithm.resources and puts the copy into algorithm.params.
  int (*setParams)(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) = nullptr;
  // Empty without memory. Post-initialisation types have none.
  CkOwned<CkMethodObject> (*makeMethodObject)(const CkAlgorithmDescriptor& descriptor,
                                              CkAlgorithm& algorithm) = nullptr;
  // Derives this type's value from what is bound. Without it the answer is kWrongParams.
  int (*getParams)(const CkAlgorithmDescriptor& descriptor, const void** value, CkAlgorithm& algorithm) = nullptr;
};

struct CkAlgorithmDescriptor {
  const CkAlgorithmClass* algorithmClass = nullptr;
  // A snapshot of the running state, in memory of the algorithm object.
  int (*encode)(CkAlgorithm* algorithm, CkBytes* encoding) = nullptr;
  // Binds and begins a fresh algorithm object so that it continues from the snapshot.
  int (*decode)(CkAlgorithm* algorithm, const void* unused, const CkBytes* encoding, CkMethodList methods) = nullptr;
  // A post-initialisation type adjusts what is already bound, and so needs a method object and these state flags.
  bool postInitialisation = false;
  uint32_t requiredFlags = 0;
};

struct CkKeyFormat {
  // Copies the caller's material, which is not null, into key.resources and puts some form of it into key.forms.
  int (*setData)(CkKey& key, const void* value) = nullptr;
  // Derives this form from those the key holds; the caller caches it. Without it the answer is kWrongKeyData.
  int (*getData)(const void** value, CkKey& key, const CkKeyFormat& format) = nullptr;
};

// The body of a CkParamType function.
inline int CkDescribe(const CkAlgorithmDescriptor& algorithm, const void** descriptor) {
  *descriptor = &algorithm;
  return CkParamKind::kAlgorithm;
}

inline int CkDescribe(const CkKeyFormat& format, const void** descriptor) {
  *descriptor = &format;
  return CkParamKind::kKeyFormat;
}

// Null for a type of another kind.
[[nodiscard]] const CkAlgorithmDescriptor* CkAlgorithmDescriptorOf(CkParamType type);
[[nodiscard]] const CkKeyFormat* CkKeyFormatOf(CkParamType type);

// The setParams of types without a parameter value: whatever is given, null is bound.
[[nodiscard]] int CkBindNoParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value);
