#include "crypto/toolkit/core/method_tuning.h"

#include "crypto/toolkit/core/algorithm.h"

namespace {

int SetLimits(const CkAlgorithmDescriptor&, CkAlgorithm& algorithm, const void* value) {
  const auto* limits = static_cast<const CkMethodLimits*>(value);
  if (!limits || limits->limit > CkMethodLimits::kMaxLimit || limits->level > CkMethodLimits::kKeepLevel) {
    return CkStatus::kBadParameter;
  }
  CkMethodTuning& tuning = algorithm.method->Tuning();
  if (limits->limit != CkMethodLimits::kKeepLimit) tuning.limit = limits->limit;
  if (limits->level != CkMethodLimits::kKeepLevel) tuning.level = limits->level;
  return CkStatus::kOk;
}

bool InRange(const CkMethodOptions& options) {
  return options.width <= CkMethodOptions::kMaxWidth && options.firstSwitch <= CkMethodOptions::kKeepSwitch &&
         options.secondSwitch <= CkMethodOptions::kKeepSwitch &&
         options.data.length <= CkMethodOptions::kMaxDataLength && !options.data.IsMissing();
}

int SetOptions(const CkAlgorithmDescriptor&, CkAlgorithm& algorithm, const void* value) {
  const auto* options = static_cast<const CkMethodOptions*>(value);
  if (!options || !InRange(*options)) return CkStatus::kBadParameter;

  CkMethodTuning& tuning = algorithm.method->Tuning();
  const uint64_t held = tuning.data.size();
  if (!tuning.data.Resize(held + options->data.length)) return CkStatus::kNoMemory;
  std::ranges::copy(options->data, tuning.data.begin() + held);
  tuning.width = options->width;
  if (options->firstSwitch != CkMethodOptions::kKeepSwitch) tuning.firstSwitch = options->firstSwitch;
  if (options->secondSwitch != CkMethodOptions::kKeepSwitch) tuning.secondSwitch = options->secondSwitch;
  return CkStatus::kOk;
}

constexpr CkAlgorithmClass kLimitsClass = {SetLimits};
constexpr CkAlgorithmClass kOptionsClass = {SetOptions};
constexpr CkAlgorithmDescriptor kLimits = {.algorithmClass = &kLimitsClass, .postInitialisation = true};
constexpr CkAlgorithmDescriptor kOptions = {.algorithmClass = &kOptionsClass, .postInitialisation = true};

}  // namespace

int CkParamMethodLimits(const void** descriptor) { return CkDescribe(kLimits, descriptor); }
int CkParamMethodOptions(const void** descriptor) { return CkDescribe(kOptions, descriptor); }
