// The toolkit's results. All are plain integers, 0 for success. Methods and the ASN.1 codec have small vocabularies
// of their own, which are translated before they reach a caller of the Ck calls.
#pragma once

// What the public calls answer.
namespace CkStatus {
constexpr int kOk = 0;
constexpr int kAlreadyBound = 512;
constexpr int kBadParameter = 513;
constexpr int kNotBegun = 514;
constexpr int kNotBound = 515;  // also: a post-initialisation type that the bound method does not admit
constexpr int kBadAlgorithmObject = 516;
constexpr int kWrongKind = 517;
constexpr int kNoMemory = 518;
constexpr int kCancelled = 519;
constexpr int kInternal = 520;
constexpr int kMethodFault3 = 521;
constexpr int kMethodFault4 = 522;
constexpr int kMethodAborted = 523;
constexpr int kBadData = 524;
constexpr int kBadLength = 525;
constexpr int kKeyAlreadySet = 526;
constexpr int kBadKeyForm = 527;
constexpr int kBadKeyLength = 528;
constexpr int kKeyNotSet = 529;
constexpr int kBadKeyObject = 530;
constexpr int kNotAlgorithmType = 531;
constexpr int kModulusTooLong = 533;
constexpr int kUnsupported = 534;
constexpr int kMissingParameter = 535;
constexpr int kOutputTooSmall = 536;
constexpr int kRandomNotBegun = 538;
constexpr int kBadRandomObject = 539;
constexpr int kWrongParams = 541;   // the class cannot give, or cannot take, these parameters
constexpr int kWrongKeyData = 542;  // the key format cannot give, or cannot take, this material
constexpr int kTooFewShares = 543;
constexpr int kBadShareCount = 544;
constexpr int kNoMethod = 545;
constexpr int kBadExponent = 547;
constexpr int kNullArgument = 548;
constexpr int kMethodFault19 = 550;
constexpr int kMethodFault20 = 551;
}  // namespace CkStatus

// What the functions of a method table answer. The numbered faults are open to methods that callers supply.
namespace CkMethodStatus {
constexpr int kOk = 0;
constexpr int kCancelled = 1;
constexpr int kInternal = 2;
constexpr int kFault3 = 3;
constexpr int kFault4 = 4;
constexpr int kBadData = 5;
constexpr int kBadLength = 6;
constexpr int kModulusTooLong = 7;
constexpr int kMissingParameter = 9;
constexpr int kOutputTooSmall = 10;
constexpr int kUnsupported = 11;
constexpr int kBadKeyLength = 12;
constexpr int kBadKeyForm = 13;
constexpr int kBadParameter = 15;
constexpr int kNoMemory = 16;
constexpr int kBadExponent = 17;
constexpr int kAborted = 18;  // ends a method search, as cancellation and lack of memory do
constexpr int kFault19 = 19;
constexpr int kFault20 = 20;
}  // namespace CkMethodStatus

// A method status as a toolkit status; kInternal for one that has no translation.
[[nodiscard]] int CkTranslateMethodStatus(int methodStatus);
