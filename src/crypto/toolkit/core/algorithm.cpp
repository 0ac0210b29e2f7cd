/*
 * Creates, binds, queries and destroys algorithm objects, and holds the state checks that the
 * Begin, Add and End calls run first. Binding looks up the descriptor of a parameter type, has it
 * store the value in the object, and then has it build the method object that does the work. An
 * empty parameter cache marks an unbound object; once it is filled, further types can only adjust
 * the binding, and only if the object's flags admit them.
 */
#include "crypto/toolkit/core/algorithm.h"

namespace {

// Parameters go first because a method object may read them from the cache while it is
// constructed, as CkGenericCipher does. A class without makeMethodObject binds parameters alone,
// and CkCheckBound then still answers kNotBound.
int Bind(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& descriptor, const void* value) {
  const CkAlgorithmClass& operations = *descriptor.algorithmClass;
  if (int status = operations.setParams(descriptor, algorithm, value)) return status;
  if (!operations.makeMethodObject) return CkStatus::kOk;
  algorithm.method = operations.makeMethodObject(descriptor, algorithm);
  return algorithm.method ? CkStatus::kOk : CkStatus::kNoMemory;
}

int Adjust(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& descriptor, const void* value) {
  // Every required flag must be set: flags of 3 admit a type that requires kAdmitsIv8 (3 & 2 = 2),
  // but not one that requires kAdmitsIv16 (3 & 16 = 0).
  const bool admitted = algorithm.method && (algorithm.flags & descriptor.requiredFlags) == descriptor.requiredFlags;
  return admitted ? descriptor.algorithmClass->setParams(descriptor, algorithm, value) : CkStatus::kNotBound;
}

}  // namespace

int CkCheckBound(const CkAlgorithm* algorithm, CkMethodKind kind) {
  if (!CkIsValid(algorithm)) return CkStatus::kBadAlgorithmObject;
  if (!algorithm->method) return CkStatus::kNotBound;
  return algorithm->method->Kind() == kind ? CkStatus::kOk : CkStatus::kWrongKind;
}

int CkCheckBegun(const CkAlgorithm* algorithm, CkMethodKind kind) {
  if (int status = CkCheckBound(algorithm, kind)) return status;
  return algorithm->flags & CkAlgorithmFlag::kBegun ? CkStatus::kOk : CkStatus::kNotBegun;
}

int CkAlgorithmCreate(CkAlgorithm** algorithm) {
  if (!algorithm) return CkStatus::kNullArgument;
  *algorithm = CkNew<CkAlgorithm>().release();
  return *algorithm ? CkStatus::kOk : CkStatus::kNoMemory;
}

void CkAlgorithmDestroy(CkAlgorithm** algorithm) {
  // The caller's pointer is cleared even when the object turns out invalid and is left alone.
  CkAlgorithm* object = algorithm ? std::exchange(*algorithm, nullptr) : nullptr;
  if (!CkIsValid(object)) return;
  object->self = nullptr;
  CkDeleter{sizeof(CkAlgorithm)}(object);
}

int CkAlgorithmSetParams(CkAlgorithm* algorithm, CkParamType type, const void* value) {
  if (!CkIsValid(algorithm)) return CkStatus::kBadAlgorithmObject;
  const CkAlgorithmDescriptor* descriptor = CkAlgorithmDescriptorOf(type);
  if (!descriptor) return CkStatus::kNotAlgorithmType;
  if (descriptor->postInitialisation) return Adjust(*algorithm, *descriptor, value);
  if (!algorithm->params.Empty()) return CkStatus::kAlreadyBound;

  const int status = Bind(*algorithm, *descriptor, value);
  if (status != CkStatus::kOk) {
    // With the cache empty again the caller can retry; otherwise the next binding would answer
    // kAlreadyBound.
    algorithm->params = {};
    algorithm->flags = 0;
  }
  return status;
}

int CkAlgorithmGetParams(const void** value, CkAlgorithm* algorithm, CkParamType type) {
  if (!CkIsValid(algorithm)) return CkStatus::kBadAlgorithmObject;
  const CkAlgorithmDescriptor* descriptor = CkAlgorithmDescriptorOf(type);
  if (!descriptor) return CkStatus::kNotAlgorithmType;
  if (algorithm->params.Empty()) return CkStatus::kNotBound;
  if (!value) return CkStatus::kNullArgument;
  if (algorithm->params.Find(descriptor, value) == CkStatus::kOk) return CkStatus::kOk;

  const auto getParams = descriptor->algorithmClass->getParams;
  if (!getParams) return CkStatus::kWrongParams;
  if (int status = getParams(*descriptor, value, *algorithm)) return status;
  return algorithm->params.Put(descriptor, *value);
}
