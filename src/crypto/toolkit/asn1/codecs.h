// The primitive codecs, each with the type of its field. Unless a comment says otherwise, content that breaks a codec's
// rules is kMalformed and a value that it cannot write is kCannotEncode.
#pragma once

#include <string_view>

#include "crypto/toolkit/asn1/template.h"

// CkBytes: the content as it stands, or the complete encoding. Null data writes no element.
extern const CkAsn1Codec kCkAsn1Octets;
extern const CkAsn1Codec kCkAsn1RawEncoding;

// CkBuffer: a complete SEQUENCE, whatever identifier the entry gives it. The only codec that copies when it decodes.
extern const CkAsn1Codec kCkAsn1NestedSequence;

// uint32_t: set to 1 when the element is there. Decodes only.
extern const CkAsn1Codec kCkAsn1Presence;

// uint32_t: 1 or 0, written as 0xFF or 0x00.
extern const CkAsn1Codec kCkAsn1Boolean32;
// uint8_t: the octet as it stands. Zero writes no element, as DEFAULT FALSE demands.
extern const CkAsn1Codec kCkAsn1Boolean8;

// CkBytes: a big-endian magnitude, decoded without leading zeros.
extern const CkAsn1Codec kCkAsn1Unsigned;
// CkAsn1FixedUnsigned: the same, right-aligned in the caller's bytes. Decodes only.
extern const CkAsn1Codec kCkAsn1UnsignedFixed;
using CkAsn1FixedUnsigned = std::span<uint8_t>;
// CkBytes: two's complement.
extern const CkAsn1Codec kCkAsn1Signed;

// uint16_t, uint32_t and int32_t.
extern const CkAsn1Codec kCkAsn1Uint16;
extern const CkAsn1Codec kCkAsn1Uint32;
extern const CkAsn1Codec kCkAsn1Int32;

// CkAsn1Flagged of the same three. They decode only.
extern const CkAsn1Codec kCkAsn1FlaggedUint16;
extern const CkAsn1Codec kCkAsn1FlaggedUint32;
extern const CkAsn1Codec kCkAsn1FlaggedInt32;

template <class Value>
struct CkAsn1Flagged {
  uint32_t present = 0;
  Value value = 0;
};

// CkAsn1Bits. The codec of named bits drops trailing zero bits when it writes.
extern const CkAsn1Codec kCkAsn1BitString;
extern const CkAsn1Codec kCkAsn1NamedBits;

struct CkAsn1Bits {
  CkBytes octets;
  uint64_t bitLength = 0;   // set by decoding; writing goes by the other two
  uint32_t unusedBits = 0;  // of the last octet
};

// CkAsn1BitWord. Decodes only.
extern const CkAsn1Codec kCkAsn1NamedBitsWord;

struct CkAsn1BitWord {
  uint32_t width = 0;  // given by the caller: at most 32
  uint32_t value = 0;  // bit 0 of the string is the highest of these `width` bits
};

// uint32_t: seconds since 1 January 1970, up to the end of 2069.
extern const CkAsn1Codec kCkAsn1UtcTime;

// CkAsn1Time. Text that is no such time is kCannotEncode in decoding too. Every fourth year is a leap year.
extern const CkAsn1Codec kCkAsn1GeneralizedTime;

struct CkAsn1Time {
  uint16_t year = 0;
  uint16_t month = 1;
  uint16_t day = 1;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint32_t microseconds = 0;
  int32_t offsetMinutes = 0;  // ahead of UTC; both directions fold it into the time

  bool operator==(const CkAsn1Time&) const = default;
};

// CkAsn1DirectoryString. Another type, or content that is no whole number of characters, is kBadDirectoryString. To be
// written, the type must be the entry's identifier.
extern const CkAsn1Codec kCkAsn1DirectoryStringChoice;

struct CkAsn1DirectoryString {
  uint32_t type = 0;  // kPrintableString, kTeletexString, kUniversalString or kBmpString
  uint32_t count = 0;
  const uint8_t* characters = nullptr;
};

// A big-endian number without its leading zero octets.
[[nodiscard]] CkBytes CkAsn1Magnitude(CkBytes number);

// Whether a PrintableString may hold the text.
[[nodiscard]] bool CkAsn1IsPrintable(std::string_view text);

// Makes a codec from functions that take the field by its type. Without `kEncode` it only decodes.
template <class Field, int (*kDecode)(const CkAsn1Element&, Field&), auto kEncode = nullptr>
constexpr CkAsn1Codec CkAsn1CodecOf() {
  CkAsn1Codec codec;
  codec.decode = [](const CkAsn1Element& element, void* field) {
    return kDecode(element, *static_cast<Field*>(field));
  };
  if constexpr (!std::is_null_pointer_v<decltype(kEncode)>) {
    codec.encode = [](CkAsn1Encoder& encoder, uint32_t identifier, const void* field) {
      return kEncode(encoder, identifier, *static_cast<const Field*>(field));
    };
  }
  return codec;
}
