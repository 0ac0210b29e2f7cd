/*
 * Translates arithmetic status codes into method statuses by searching a table of code ranges, so
 * that callers of the arithmetic can answer in the terms of the method layer.
 */
#include "crypto/toolkit/bignum/status.h"

#include "crypto/toolkit/core/status.h"

namespace {

// Both ends are inclusive; a single code has first equal to last.
struct StatusRange {
  int first;
  int last;
  int methodStatus;
};

// The codes outside 256 to 268 are those that methods built on the arithmetic may raise themselves.
constexpr StatusRange kStatusRanges[] = {
    {CkArithStatus::kNoMemory, CkArithStatus::kNoMemory, CkMethodStatus::kNoMemory},
    {1001, 1001, CkMethodStatus::kNoMemory},
    {CkArithStatus::kBadModulus, CkArithStatus::kBadModulus, CkMethodStatus::kModulusTooLong},
    {CkArithStatus::kDoesNotFit, CkArithStatus::kDoesNotFit, CkMethodStatus::kOutputTooSmall},
    {505, 505, CkMethodStatus::kOutputTooSmall},
    {1008, 1008, CkMethodStatus::kOutputTooSmall},
    {100, 101, CkMethodStatus::kBadData},
    {257, CkArithStatus::kDivisionByZero, CkMethodStatus::kBadData},
    {CkArithStatus::kNotBelowModulus, CkArithStatus::kNotInvertible, CkMethodStatus::kBadData},
    {500, 501, CkMethodStatus::kBadData},
    {503, 504, CkMethodStatus::kBadData},
    {507, 507, CkMethodStatus::kBadData},
    {1002, 1002, CkMethodStatus::kBadData},
    {1007, 1007, CkMethodStatus::kBadData},
    {1009, 1012, CkMethodStatus::kBadData},
    {1201, 1203, CkMethodStatus::kBadData},
};

}  // namespace

int CkBigIntMapError(int code) {
  // No two ranges overlap, so their order does not affect the result. For example, 265 falls in
  // 264 to 267 and becomes kBadData, while 0, 1 and 502 match nothing and pass through, which
  // preserves success and cancellation.
  for (const StatusRange& range : kStatusRanges) {
    if (range.first <= code && code <= range.last) return range.methodStatus;
  }
  return code;
}
