#include "crypto/toolkit/core/method_object.h"

#include "crypto/toolkit/core/algorithm.h"

CkDigestObject::CkDigestObject(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& descriptor)
    : CkMethodObject(kKind), method_(algorithm.resources, descriptor), params_(algorithm.params.Get(&descriptor)) {}

int CkDigestObject::Begin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return method_.Start(methods, CkDirection::Only, key, {.params = params_, .progress = progress});
}

int CkDigestObject::Final(CkOutput output) {
  return CkTranslateMethodStatus(method_.Methods<CkDigestMethodTable>().final(method_.Context(), output));
}

CkRandomObject::CkRandomObject(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& descriptor)
    : CkMethodObject(kKind), method_(algorithm.resources, descriptor), params_(algorithm.params.Get(&descriptor)) {}

int CkRandomObject::Begin(CkMethodList methods, const CkProgress* progress) {
  return method_.Start(methods, CkDirection::Only, nullptr, {.params = params_, .progress = progress});
}

int CkRandomObject::Seed(CkBytes seed) {
  return CkTranslateMethodStatus(method_.Methods<CkRandomMethodTable>().seed(method_.Context(), seed));
}

int CkRandomObject::Fill(uint8_t* output, uint32_t length) {
  return CkTranslateMethodStatus(method_.Methods<CkRandomMethodTable>().generate(method_.Context(), output, length));
}
