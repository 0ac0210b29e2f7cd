#include "crypto/toolkit/core/param_type.h"

#include "crypto/toolkit/core/algorithm.h"

namespace {

const void* DescriptorOf(CkParamType type, int kind) {
  const void* descriptor = nullptr;
  return type && type(&descriptor) == kind ? descriptor : nullptr;
}

}  // namespace

const CkAlgorithmDescriptor* CkAlgorithmDescriptorOf(CkParamType type) {
  return static_cast<const CkAlgorithmDescriptor*>(DescriptorOf(type, CkParamKind::kAlgorithm));
}

const CkKeyFormat* CkKeyFormatOf(CkParamType type) {
  return static_cast<const CkKeyFormat*>(DescriptorOf(type, CkParamKind::kKeyFormat));
}

int CkBindNoParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void*) {
  return algorithm.params.Put(&descriptor, nullptr);
}
