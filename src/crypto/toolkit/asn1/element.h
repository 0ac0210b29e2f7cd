// Identifier and length octets (ITU-T X.690). These are the only functions that find an element's bounds in input.
#pragma once

#include "crypto/toolkit/asn1/status.h"
#include "crypto/toolkit/core/bytes.h"

namespace CkAsn1 {

// Identifier octets.
constexpr uint8_t kBoolean = 0x01;
constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kBitString = 0x03;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kNull = 0x05;
constexpr uint8_t kObjectIdentifier = 0x06;
constexpr uint8_t kPrintableString = 0x13;
constexpr uint8_t kTeletexString = 0x14;
constexpr uint8_t kUtcTime = 0x17;
constexpr uint8_t kGeneralizedTime = 0x18;
constexpr uint8_t kUniversalString = 0x1C;
constexpr uint8_t kBmpString = 0x1E;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kSet = 0x31;

// Their bits.
constexpr uint8_t kClassMask = 0xC0;
constexpr uint8_t kContextClass = 0x80;
constexpr uint8_t kConstructed = 0x20;
constexpr uint8_t kHighTagNumber = 0x1F;  // the number follows in further octets

// The constructed [number].
constexpr uint8_t Context(uint8_t number) { return kContextClass | kConstructed | number; }

constexpr uint8_t kIndefiniteLength = 0x80;
constexpr uint32_t kEndOfContentsLength = 2;
constexpr uint32_t kMaxNesting = 64;

}  // namespace CkAsn1

struct CkAsn1Header {
  uint8_t identifier = 0;  // the first octet only
  bool indefinite = false;
  uint32_t headerLength = 0;
  uint32_t contentLength = 0;  // 0 for the indefinite form

  uint64_t Total() const { return uint64_t{headerLength} + contentLength; }
};

// Long forms need not be minimal. When only content is missing, the answer is kTruncated and the header is filled in.
[[nodiscard]] int CkAsn1ReadHeader(CkBytes input, CkAsn1Header& header);

// Writes the identifier, the minimal length and, unless its data is null, the content. With a null output it only
// computes `size`. `highTag` holds the further identifier octets of a high tag number.
[[nodiscard]] int CkAsn1WriteHeader(uint8_t* output, uint32_t* size, uint32_t capacity, uint8_t identifier,
                                    CkBytes highTag, CkBytes content);

// A whole element, pointing into the input.
struct CkAsn1Element {
  uint8_t identifier = 0;
  CkBytes content;  // without the end-of-contents octets
  CkBytes encoding;
  uint32_t repetition = 0;  // its place in the innermost SEQUENCE OF or SET OF of the template
};

// Takes the element at the start of the input, of either length form; on a failure the input stays as it was. `depth`
// is the number of groups around it; going deeper than kMaxNesting is kMalformed.
[[nodiscard]] int CkAsn1TakeElement(CkBytes& input, CkAsn1Element& element, uint32_t depth = 0);

// Counts the elements that fill `run` and, unless `encodings` is null, stores the complete encoding of each.
[[nodiscard]] int CkAsn1ListElements(CkBytes run, CkBytes* encodings, uint32_t& count);
