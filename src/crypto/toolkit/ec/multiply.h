#pragma once

#include "crypto/toolkit/ec/params.h"

// output = scalar * point on a prime curve. The scalar is a plain big-endian number. The point at infinity, in and out,
// is 0x04 followed by zeros. The running time depends on the scalar, and the point is not checked to be on the curve.
//
// `tables` (see tables.h) may be null. It is passed over if it has no table for this point, or too few columns for this
// scalar.
//
// Answers a CkMethodStatus: kBadData for a point of the wrong length or with a coordinate outside the field,
// kOutputTooSmall, kNoMemory, kBadParameter for a binary field.
[[nodiscard]] int CkEcMultiply(CkBytes scalar, CkBytes point, const CkBytes* tables, uint8_t* output,
                               uint32_t* outputLength, uint32_t capacity, const CkEcParams& params);
