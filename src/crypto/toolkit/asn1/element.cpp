#include "crypto/toolkit/asn1/element.h"

#include <algorithm>
#include <bit>

namespace {

using namespace CkAsn1;
using namespace CkAsn1Status;

constexpr uint8_t kMoreTagOctets = 0x80;
constexpr uint8_t kLongForm = 0x80;
constexpr uint32_t kMaxLengthOctets = 4;

bool HasHighTagNumber(uint8_t identifier) { return (identifier & kHighTagNumber) == kHighTagNumber; }

bool Take(CkBytes& input, uint8_t& octet) {
  if (input.empty()) return false;
  octet = input.data[0];
  input = input.After(1);
  return true;
}

int ReadIdentifier(CkBytes& input, CkAsn1Header& header) {
  if (!Take(input, header.identifier)) return kTruncated;
  if (!HasHighTagNumber(header.identifier)) return kOk;
  for (uint8_t octet = 0; Take(input, octet);) {
    if (!(octet & kMoreTagOctets)) return kOk;
  }
  return kTruncated;
}

int ReadLength(CkBytes& input, CkAsn1Header& header) {
  uint8_t octet = 0;
  if (!Take(input, octet)) return kTruncated;
  if (octet < kLongForm) {
    header.contentLength = octet;
    return kOk;
  }
  if (octet == kIndefiniteLength) {
    header.indefinite = true;
    return header.identifier & kConstructed ? kOk : kMalformed;
  }
  uint32_t count = octet - kLongForm;
  if (count > kMaxLengthOctets) return kMalformed;
  for (; count > 0; --count) {
    if (!Take(input, octet)) return kTruncated;
    header.contentLength = header.contentLength << 8 | octet;
  }
  return kOk;
}

// Moves `rest` from the start of an indefinite element's content to just after its end-of-contents octets.
int SkipIndefiniteContent(CkBytes& rest, uint32_t depth) {
  for (uint32_t open = 1; open > 0;) {
    if (rest.length >= kEndOfContentsLength && rest.data[0] == 0 && rest.data[1] == 0) {
      rest = rest.After(kEndOfContentsLength);
      --open;
      continue;
    }
    CkAsn1Header header;
    if (int status = CkAsn1ReadHeader(rest, header)) return status;
    if (header.indefinite && depth + ++open > kMaxNesting) return kMalformed;
    rest = rest.After(header.Total());
  }
  return kOk;
}

}  // namespace

int CkAsn1ReadHeader(CkBytes input, CkAsn1Header& header) {
  header = {};
  CkBytes rest = input;
  if (int status = ReadIdentifier(rest, header)) return status;
  if (int status = ReadLength(rest, header)) return status;
  header.headerLength = input.length - rest.length;
  return header.contentLength > rest.length ? kTruncated : kOk;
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

int CkAsn1ReadElement(CkBytes input, CkAsn1Element& element, uint32_t depth) {
  CkAsn1Header header;
  if (int status = CkAsn1ReadHeader(input, header)) return status;
  if (header.identifier & kConstructed && depth >= kMaxNesting) return kMalformed;

  CkBytes rest = input.After(header.Total());
  if (header.indefinite) {
    if (int status = SkipIndefiniteContent(rest, depth)) return status;
  }
  element.identifier = header.identifier;
  element.encoding = input.First(input.length - rest.length);
  element.content = element.encoding.After(header.headerLength);
  if (header.indefinite) element.content.length -= kEndOfContentsLength;
  return kOk;
}

int CkAsn1ListElements(CkBytes run, CkBytes* encodings, uint32_t& count) {
  for (count = 0; !run.empty(); ++count) {
    CkAsn1Element element;
    if (int status = CkAsn1ReadElement(run, element)) return status;
    if (encodings) encodings[count] = element.encoding;
    run = run.After(element.encoding.length);
  }
  return kOk;
}
