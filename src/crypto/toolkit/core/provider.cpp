#include "crypto/toolkit/core/provider.h"

#include "crypto/toolkit/core/algorithm.h"

namespace {

constexpr uint8_t kSoftwareName[] = "software";
constexpr CkBytes kSoftware = CkBytesOf(kSoftwareName);

int SetName(const CkAlgorithmDescriptor&, CkAlgorithm&, const void*) { return CkStatus::kWrongParams; }

int GetName(const CkAlgorithmDescriptor&, const void** value, CkAlgorithm&) {
  *value = &kSoftware;
  return CkStatus::kOk;
}

constexpr CkAlgorithmClass kClass = {.setParams = SetName, .getParams = GetName};
constexpr CkAlgorithmDescriptor kProviderName = {&kClass};

}  // namespace

int CkParamProviderName(const void** descriptor) { return CkDescribe(kProviderName, descriptor); }

int CkBindProviderName(CkAlgorithm& algorithm, const char* name) {
  const auto* bound = algorithm.params.Get<CkBytes>(&kProviderName);
  if (!name) return bound ? algorithm.params.Put(&kProviderName, &kSoftware) : CkStatus::kOk;

  const CkBytes text = {reinterpret_cast<const uint8_t*>(name), CkStrLen(name) + 1};
  if (bound && *bound == text) return CkStatus::kOk;
  CkBytes* copy = algorithm.resources.Clone(text);
  if (!copy || !algorithm.resources.Keep(*copy)) return CkStatus::kNoMemory;
  return algorithm.params.Put(&kProviderName, copy);
}
