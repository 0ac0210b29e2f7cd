#include "crypto/toolkit/asn1/element.h"

#include <algorithm>
#include <bit>

namespace {

using namespace CkAsn1;
using namespace CkAsn1Status;

constexpr uint8_t kMoreTagOctets = 0x80;
constexpr uint8_t kLongForm = 0x80;
constexpr uint32_t kMaxLengthOctets = 4;

constexpr uint8_t kEndOfContents[kEndOfContentsLength] = {0, 0};

bool HasHighTagNumber(uint8_t identifier) { return (identifier & kHighTagNumber) == kHighTagNumber; }

// These three move `input` past what they read, and leave it part-way on a failure: their callers read from a copy.

int TakeIdentifier(CkBytes& input, CkAsn1Header& header) {
  if (!input.TakeByte(header.identifier)) return kTruncated;
  if (!HasHighTagNumber(header.identifier)) return kOk;
  for (uint8_t octet = 0; input.TakeByte(octet);) {
    if (!(octet & kMoreTagOctets)) return kOk;
  }
  return kTruncated;
}

int TakeLength(CkBytes& input, CkAsn1Header& header) {
  uint8_t octet = 0;
  if (!input.TakeByte(octet)) return kTruncated;
  if (octet < kLongForm) {
    header.contentLength = octet;
    return kOk;
  }
  if (octet == kIndefiniteLength) {
    header.indefinite = true;
    return header.identifier & kConstructed ? kOk : kMalformed;
  }
  const uint32_t count = octet - kLongForm;
  if (count > kMaxLengthOctets) return kMalformed;
  // Length octets that are cut short leave the length that those present begin.
  const CkBytes octets = input.TakeUpTo(count);
  for (const uint8_t digit : octets) header.contentLength = header.contentLength << 8 | digit;
  return octets.length == count ? kOk : kTruncated;
}

// The identifier and length octets, without the content.
int TakeHeaderOctets(CkBytes& input, CkAsn1Header& header) {
  header = {};
  const uint32_t before = input.length;
  if (int status = TakeIdentifier(input, header)) return status;
  if (int status = TakeLength(input, header)) return status;
  header.headerLength = before - input.length;
  return kOk;
}

// Takes the end-of-contents octets when the input starts with them, and nothing otherwise.
bool TakeEndOfContents(CkBytes& input) {
  CkBytes rest = input;
  CkBytes octets;
  if (!rest.Take(kEndOfContentsLength, octets) || octets != CkBytesOf(kEndOfContents)) return false;
  input = rest;
  return true;
}

// Takes the content of an indefinite element, which the input starts with, and the end-of-contents octets that close
// it. Where the content ends is found by walking the elements in it.
int TakeIndefiniteContent(CkBytes& input, CkBytes& content, uint32_t depth) {
  CkBytes rest = input;
  for (uint32_t open = 1; open > 0;) {
    if (TakeEndOfContents(rest)) {
      --open;
      continue;
    }
    CkAsn1Header header;
    if (int status = TakeHeaderOctets(rest, header)) return status;
    if (!rest.Skip(header.contentLength)) return kTruncated;
    if (header.indefinite && depth + ++open > kMaxNesting) return kMalformed;
  }
  const uint32_t length = input.length - rest.length - kEndOfContentsLength;
  return input.Take(length, content) && TakeEndOfContents(input) ? kOk : kTruncated;
}

}  // namespace

int CkAsn1ReadHeader(CkBytes input, CkAsn1Header& header) {
  if (int status = TakeHeaderOctets(input, header)) return status;
  return input.Skip(header.contentLength) ? kOk : kTruncated;
}

int CkAsn1WriteHeader(uint8_t* output, uint32_t* size, uint32_t capacity, uint8_t identifier, CkBytes highTag,
                      CkBytes content) {
  if (!HasHighTagNumber(identifier)) {
    highTag = {};
  } else if (highTag.empty()) {
    return kCannotEncode;
  }
  const uint32_t lengthOctets = content.length < kLongForm ? 0 : (std::bit_width(content.length) + 7) / 8;
  const uint64_t total = uint64_t{2} + highTag.length + lengthOctets + (content.data ? content.length : 0);
  if (total > UINT32_MAX) return kDoesNotFit;
  *size = total;
  if (!output) return kOk;
  if (total > capacity) return kDoesNotFit;

  *output++ = identifier;
  output = std::ranges::copy(highTag, output).out;
  *output++ = lengthOctets ? kLongForm | lengthOctets : content.length;
  for (uint32_t i = lengthOctets; i-- > 0;) *output++ = content.length >> (8 * i);
  if (content.data) std::ranges::copy(content, output);
  return kOk;
}

int CkAsn1TakeElement(CkBytes& input, CkAsn1Element& element, uint32_t depth) {
  CkBytes rest = input;
  CkAsn1Header header;
  CkBytes content;
  if (int status = TakeHeaderOctets(rest, header)) return status;
  if (!rest.Take(header.contentLength, content)) return kTruncated;
  if (header.identifier & kConstructed && depth >= kMaxNesting) return kMalformed;
  if (header.indefinite) {
    if (int status = TakeIndefiniteContent(rest, content, depth)) return status;
  }
  element.identifier = header.identifier;
  element.content = content;
  // The element is all that the reading passed over.
  return input.Take(input.length - rest.length, element.encoding) ? kOk : kTruncated;
}

int CkAsn1ListElements(CkBytes run, CkBytes* encodings, uint32_t& count) {
  for (count = 0; !run.empty(); ++count) {
    CkAsn1Element element;
    if (int status = CkAsn1TakeElement(run, element)) return status;
    if (encodings) encodings[count] = element.encoding;
  }
  return kOk;
}
