// Elliptic-curve domain parameters, and the parameter types that bind them to an algorithm object.
#pragma once

#include "crypto/toolkit/core/param_type.h"

struct CkEcFieldOperations;
struct CkEcParams;

namespace CkEcFieldType {
constexpr uint32_t kPrime = 0;
constexpr uint32_t kNormalBasis = 1;
constexpr uint32_t kPolynomialBasis = 2;
}  // namespace CkEcFieldType

// The curve id of parameters that were spelt out.
constexpr uint32_t kCkEcUnnamedCurve = 12203;

// See CkEcMultiply.
using CkEcMultiplyRoutine = int (*)(CkBytes scalar, CkBytes point, const CkBytes* tables, uint8_t* output,
                                    uint32_t* outputLength, uint32_t capacity, const CkEcParams& params);

// All numbers are big-endian. A point is 0x04, x and y, each coordinate as long as a field element.
struct CkEcParams {
  uint32_t version = 1;
  uint32_t fieldType = CkEcFieldType::kPrime;  // a caller may give a curve id instead, and leave out the rest
  // The prime; or the reduction polynomial; or for a normal basis its degree and Gaussian type, two octets each.
  CkBytes field = {};
  CkBytes a = {};
  CkBytes b = {};
  CkBytes base = {};
  CkBytes order = {};
  CkBytes cofactor = {};
  uint32_t flag = 0;  // 1 for the curves of ANSI X9.62
  uint32_t size = 0;  // of the field, in bits

  // The toolkit fills in the rest, and ignores what a caller puts there.
  const CkBytes* tables = nullptr;     // the fixed-base tables bound last
  const CkBytes* twoTables = nullptr;  // the last of them that included a second point's table
  // Null for a binary field, which supports no point operation.
  CkEcMultiplyRoutine multiply = nullptr;
  const CkEcFieldOperations* fieldOperations = nullptr;
  uint32_t curveId = kCkEcUnnamedCurve;

  uint32_t ElementLength() const { return size / 8 + (size % 8 != 0); }
  uint32_t PointLength() const { return 2 * ElementLength() + 1; }
};

// Sets the two operation members to suit the field type.
void CkEcAttachOperations(CkEcParams& params);

// The value is a CkEcParams. The object runs no operation: it holds the record for CkAlgorithmGetParams.
int CkParamEcParams(const void** descriptor);

// Post-initialisation types for a prime curve, whose value is a CkBytes of serialised tables (see tables.h). The first
// takes either format, the second only the one with two tables; anything else is kBadParameter.
int CkParamEcTables(const void** descriptor);
int CkParamEcTwoTables(const void** descriptor);
