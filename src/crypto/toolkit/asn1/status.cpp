/*
 * Turns codec results into the status values of two kinds of callers, by a linear search in one
 * table for each. A status without an entry comes back unchanged, and that is how success gets
 * through.
 */
#include "crypto/toolkit/asn1/status.h"

#include <span>

#include "crypto/toolkit/core/status.h"

namespace {

using namespace CkAsn1Status;

struct Translation {
  int from;
  int to;
};

// Faults in the input become kBadData or kBadLength, while a value that is missing or cannot be
// encoded is the caller's doing and becomes kInternal.
constexpr Translation kToToolkit[] = {
    {kTruncated, CkStatus::kBadLength},
    {kMalformed, CkStatus::kBadData},
    {kDoesNotFit, CkStatus::kOutputTooSmall},
    {kNoMemory, CkStatus::kNoMemory},
    {kCannotEncode, CkStatus::kInternal},
    {kMissingComponent, CkStatus::kBadData},
    {kLeftOver, CkStatus::kBadData},
    {kWrongIdentifier, CkStatus::kBadData},
    {kNoInputSource, CkStatus::kBadData},
    {kMissingValue, CkStatus::kInternal},
    {kAllocationListFailed, CkStatus::kNoMemory},
};

// Shorter than the table above: kMissingComponent, for one, passes through as 2053.
constexpr Translation kToMethod[] = {
    {kTruncated, CkMethodStatus::kBadLength},       {kMalformed, CkMethodStatus::kBadData},
    {kDoesNotFit, CkMethodStatus::kOutputTooSmall}, {kNoMemory, CkMethodStatus::kNoMemory},
    {kCannotEncode, CkMethodStatus::kInternal},
};

int Translate(std::span<const Translation> table, int status) {
  for (const Translation& translation : table) {
    if (translation.from == status) return translation.to;
  }
  return status;
}

}  // namespace

int CkAsn1ToToolkitStatus(int status) { return Translate(kToToolkit, status); }

int CkAsn1ToMethodStatus(int status) { return Translate(kToMethod, status); }
