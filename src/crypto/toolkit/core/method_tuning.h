// The two post-initialisation types that every bound algorithm admits. They set its method object's CkMethodTuning,
// and answer kBadParameter for a member out of range.
#pragma once

#include "crypto/toolkit/core/param_type.h"

struct CkMethodLimits {
  static constexpr uint32_t kKeepLimit = 0;
  static constexpr uint32_t kMaxLimit = 512;
  static constexpr uint32_t kKeepLevel = 3;

  uint32_t limit;
  uint32_t level;  // 0 to kKeepLevel
};

struct CkMethodOptions {
  static constexpr uint32_t kMaxWidth = 256;
  static constexpr uint32_t kKeepSwitch = 2;
  static constexpr uint32_t kMaxDataLength = 1023;

  uint32_t width;
  uint32_t firstSwitch;  // 0, 1 or kKeepSwitch
  CkBytes data;          // is appended to what earlier calls gave
  uint32_t secondSwitch;
};

int CkParamMethodLimits(const void** descriptor);
int CkParamMethodOptions(const void** descriptor);
