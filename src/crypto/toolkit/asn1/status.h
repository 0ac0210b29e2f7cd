// The results of the ASN.1 codec, and their translation for its callers.
#pragma once

namespace CkAsn1Status {
constexpr int kOk = 0;
constexpr int kAllocationListFailed = 600;
constexpr int kTruncated = 2048;  // the input ends inside an element
constexpr int kMalformed = 2049;
constexpr int kDoesNotFit = 2050;
constexpr int kNoMemory = 2051;
constexpr int kCannotEncode = 2052;
constexpr int kMissingComponent = 2053;
constexpr int kLeftOver = 2054;  // the components do not fill their group
constexpr int kWrongIdentifier = 2055;
constexpr int kNoInputSource = 2056;
constexpr int kMissingValue = 2057;
constexpr int kBadDirectoryString = 2184;
}  // namespace CkAsn1Status

// A codec status as a CkStatus, and as a CkMethodStatus. A value without a translation is passed on.
[[nodiscard]] int CkAsn1ToToolkitStatus(int status);
[[nodiscard]] int CkAsn1ToMethodStatus(int status);
