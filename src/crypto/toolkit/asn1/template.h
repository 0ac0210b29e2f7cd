// The table-driven ASN.1 codec. A structure is described once, and that template reads BER and writes DER:
//
//   constexpr CkAsn1Entry kRsaPublicKey[] = {
//       {kSequence},
//       {kInteger, 1, &kCkAsn1Unsigned},
//       {kInteger, 2, &kCkAsn1Unsigned},
//       {kEnd},
//   };
//   void* fields[] = {nullptr, &modulus, &exponent};
//   CkAsn1Decode(kRsaPublicKey, input, nullptr, fields);
//
// Field 0 is left null by convention, for the entries that name no field. All results are CkAsn1Status values.
#pragma once

#include <span>

#include "crypto/toolkit/asn1/element.h"
#include "crypto/toolkit/core/holders.h"

class CkAsn1Encoder;

namespace CkAsn1 {

// Entries that have no identifier octet.
constexpr uint32_t kAny = 0x102;  // matches every element
constexpr uint32_t kEnd = 0x103;  // closes the innermost group

// Flags, combined with an identifier octet or with kAny.
constexpr uint32_t kOptional = 0x200;
constexpr uint32_t kOf = 0x400;           // repeats the one entry that follows, and has no kEnd
constexpr uint32_t kChunked = 0x800;      // content in pieces, which needs an input source: never decodes
constexpr uint32_t kGroup = 0x1000;       // a group whose identifier is neither kSequence nor kSet
constexpr uint32_t kSorted = 0x2000;      // such a group is written in the order of a SET
constexpr uint32_t kIndefinite = 0x4000;  // the group is written in the indefinite form
constexpr uint32_t kLast = 0x8000;        // ends the template

constexpr uint32_t kIdentifierMask = 0x1FF;

}  // namespace CkAsn1

// Converts between an element and one type of field. codecs.h has the standard ones.
struct CkAsn1Codec {
  // Without it the field is a CkBytes that receives the complete encoding.
  int (*decode)(const CkAsn1Element& element, void* field) = nullptr;
  // Pushes the element, or none, or for a kOf entry several. Null for a codec that only decodes.
  int (*encode)(CkAsn1Encoder& encoder, uint32_t identifier, const void* field) = nullptr;
};

// kSequence, kSet and kGroup open a group that kEnd closes. Any other constructed context tag is an EXPLICIT wrapper of
// the entry that follows. An entry with a codec is neither. The field of an entry without a codec, groups included, is
// a CkBytes with the complete encoding.
struct CkAsn1Entry {
  uint32_t tag = 0;
  uint32_t field = 0;
  const CkAsn1Codec* codec = nullptr;
};

using CkAsn1Template = std::span<const CkAsn1Entry>;

// In a field's slot, it takes the entry out of the template.
extern void* const kCkAsn1Skip;

// Decodes the element at the start of the input and tells its length in `consumed`, unless that is null. A null field
// is not stored, and a group without any field is not looked into. Byte strings point into the input. After a failure
// some fields may have been stored.
[[nodiscard]] int CkAsn1Decode(CkAsn1Template structure, CkBytes input, uint32_t* consumed,
                               std::span<void* const> fields);

// A null field has no value, which only a kOptional entry allows; a kOptional group without any value is left out.
// After a failure the output is empty.
[[nodiscard]] int CkAsn1Encode(CkAsn1Template structure, std::span<const void* const> fields, CkBuffer& output);
