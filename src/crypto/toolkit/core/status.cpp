/*
 * Turns the status numbers of method tables into the toolkit's own by searching a short table of
 * pairs.
 */
#include "crypto/toolkit/core/status.h"

namespace {

// The two vocabularies are numbered independently, so no fixed offset converts them: bad key
// length and bad key form are 12 and 13 for a method, but 528 and 527 for the toolkit.
struct Translation {
  int method;
  int toolkit;
};

constexpr Translation kTranslations[] = {
    {CkMethodStatus::kOk, CkStatus::kOk},
    {CkMethodStatus::kCancelled, CkStatus::kCancelled},
    {CkMethodStatus::kFault3, CkStatus::kMethodFault3},
    {CkMethodStatus::kFault4, CkStatus::kMethodFault4},
    {CkMethodStatus::kBadData, CkStatus::kBadData},
    {CkMethodStatus::kBadLength, CkStatus::kBadLength},
    {CkMethodStatus::kModulusTooLong, CkStatus::kModulusTooLong},
    {CkMethodStatus::kMissingParameter, CkStatus::kMissingParameter},
    {CkMethodStatus::kOutputTooSmall, CkStatus::kOutputTooSmall},
    {CkMethodStatus::kUnsupported, CkStatus::kUnsupported},
    {CkMethodStatus::kBadKeyLength, CkStatus::kBadKeyLength},
    {CkMethodStatus::kBadKeyForm, CkStatus::kBadKeyForm},
    {CkMethodStatus::kBadParameter, CkStatus::kBadParameter},
    {CkMethodStatus::kNoMemory, CkStatus::kNoMemory},
    {CkMethodStatus::kBadExponent, CkStatus::kBadExponent},
    {CkMethodStatus::kAborted, CkStatus::kMethodAborted},
    {CkMethodStatus::kFault19, CkStatus::kMethodFault19},
    {CkMethodStatus::kFault20, CkStatus::kMethodFault20},
};

}  // namespace

int CkTranslateMethodStatus(int methodStatus) {
  for (const Translation& translation : kTranslations) {
    if (translation.method == methodStatus) return translation.toolkit;
  }
  // The method status kInternal has no row and arrives here too, as 2 becomes 520. An unknown
  // number from a method is thus never passed on as if it were a toolkit status.
  return CkStatus::kInternal;
}
