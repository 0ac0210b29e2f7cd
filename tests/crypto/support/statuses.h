// The statuses that the toolkit's calls publish, typed here from the toolkit's list and not taken from the product, so
// that a test expects what the list says. 0 is success. Where the list gives a status only as the translation of a
// method's own status, the name says which.
#pragma once

namespace Testing {

constexpr int kAlreadyBound = 512;         // a second binding of a type that is not admitted after the first
constexpr int kOutOfRange = 513;           // a parameter value out of range
constexpr int kNotBegun = 514;             // the operation was not begun
constexpr int kNotBound = 515;             // nothing bound, or a later type that the bound method does not admit
constexpr int kInvalidAlgorithm = 516;     // not a valid algorithm object
constexpr int kWrongKind = 517;            // a key format for an algorithm type, or an object bound for another family
constexpr int kNoMemory = 518;             // memory could not be obtained
constexpr int kStopped = 519;              // method status 1: the progress record asked to stop
constexpr int kInternal = 520;             // a method status without a translation of its own, or an internal failure
constexpr int kMethodStatus3 = 521;        // method status 3
constexpr int kMethodStatus4 = 522;        // method status 4
constexpr int kMethodStatus18 = 523;       // method status 18
constexpr int kBadData = 524;              // bad padding, bad encoding, malformed input
constexpr int kBadLength = 525;            // an input of the wrong length, or one cut short
constexpr int kKeyHoldsOtherForm = 526;    // the key already holds material of another form
constexpr int kWrongKeyForm = 527;         // method status 13: the key's material cannot be had in this form
constexpr int kBadKeyLength = 528;         // method status 12: a key of a length the method refuses
constexpr int kKeyEmpty = 529;             // the key holds no material
constexpr int kInvalidKey = 530;           // not a valid key object
constexpr int kWrongParamKind = 531;       // the parameter type is not of the expected kind
constexpr int kBadModulus = 533;           // method status 7: a modulus too long, zero or even
constexpr int kUnsupported = 534;          // method status 11: the method cannot process with what it holds
constexpr int kMissingParameter = 535;     // a parameter or key form that the operation needs is not present
constexpr int kOutputTooSmall = 536;       // the output buffer is too small
constexpr int kRandomNotBegun = 538;       // the random generator was not begun
constexpr int kInvalidRandom = 539;        // not a valid random (algorithm) object
constexpr int kParamsNotSupported = 541;   // the class cannot give its parameters back, or cannot take these
constexpr int kKeyDataNotSupported = 542;  // the key format cannot give its material back, or cannot take this
constexpr int kTooFewShares = 543;         // a combine ended before the threshold number of shares
constexpr int kBadShareCount = 544;        // more than 255 shares, or a split that ended short of the threshold
constexpr int kNoMethod = 545;             // no method of the list does the algorithm this way with this key
constexpr int kBadPublicExponent = 547;    // method status 17: a public exponent of 1
constexpr int kNullArgument = 548;         // a NULL data or output-length argument
constexpr int kMethodStatus19 = 550;       // method status 19
constexpr int kMethodStatus20 = 551;       // method status 20

}  // namespace Testing
