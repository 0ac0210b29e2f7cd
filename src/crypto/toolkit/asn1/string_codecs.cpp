// Strings of octets, bits and characters.
#include <bit>

#include "crypto/toolkit/asn1/codecs.h"
#include "crypto/toolkit/asn1/encoder.h"

namespace {

using namespace CkAsn1;
using namespace CkAsn1Status;

constexpr uint32_t kMaxUnusedBits = 7;
constexpr uint32_t kWordBits = 32;

int DecodeOctets(const CkAsn1Element& element, CkBytes& octets) {
  // The identifier plays no part, so this codec serves OBJECT IDENTIFIER, NULL and OCTET STRING
  // alike.
  octets = element.content;
  return kOk;
}

int EncodeOctets(CkAsn1Encoder& encoder, uint32_t identifier, CkBytes octets) {
  // Null data writes no element, while non-null data of length 0 writes one with empty content, as
  // a NULL needs.
  return octets.data ? encoder.Push(identifier, {octets}) : kOk;
}

int DecodeRaw(const CkAsn1Element& element, CkBytes& encoding) {
  encoding = element.encoding;
  return kOk;
}

// The identifier is ignored because the encoding brings its own.
int EncodeRaw(CkAsn1Encoder& encoder, uint32_t, CkBytes encoding) { return encoder.PushRaw(encoding); }

// Rebuilds the element with the identifier of a SEQUENCE in place of the one it was read with. The
// header changes, so the result needs its own buffer and cannot point into the input.
int DecodeNestedSequence(const CkAsn1Element& element, CkBuffer& sequence) {
  uint32_t size = 0;
  // With no output this call just measures; the second one writes into a buffer of that size.
  if (int status = CkAsn1WriteHeader(nullptr, &size, 0, kSequence, {}, element.content)) return status;
  if (!sequence.Allocate(size)) return kNoMemory;
  return CkAsn1WriteHeader(sequence.data(), &size, size, kSequence, {}, element.content);
}

int EncodeNestedSequence(CkAsn1Encoder& encoder, uint32_t identifier, const CkBuffer& sequence) {
  CkBytes rest = CkBytesOf(sequence);
  CkAsn1Element element;
  // The buffer must hold exactly one SEQUENCE with nothing after it. Its content is then written
  // under the identifier of the template.
  if (CkAsn1TakeElement(rest, element) != kOk || element.identifier != kSequence || !rest.empty()) return kMalformed;
  return encoder.Push(identifier, {element.content});
}

// Without octets there is no last octet to have unused bits, so the number must then be 0.
bool IsBitString(CkBytes octets, uint32_t unusedBits) {
  return unusedBits <= kMaxUnusedBits && (unusedBits == 0 || !octets.empty());
}

// Clears the unused low bits: with 3 of them the mask ends in F8, and FF becomes F8. There must be
// at least one octet.
uint8_t LastOctet(const CkAsn1Bits& bits) { return bits.octets.data[bits.octets.length - 1] & 0xFF << bits.unusedBits; }

int DecodeBits(const CkAsn1Element& element, CkAsn1Bits& bits) {
  CkBytes octets = element.content;
  uint8_t unusedBits = 0;
  if (!octets.TakeByte(unusedBits) || !IsBitString(octets, unusedBits)) return kMalformed;
  // The first content octet was taken off as the number of unused bits. The product is made in 64
  // bits because eight times a 32-bit length may not fit; 2 octets with 3 unused bits give 13.
  bits = {octets, uint64_t{8} * octets.length - unusedBits, unusedBits};
  return kOk;
}

int EncodeBits(CkAsn1Encoder& encoder, uint32_t identifier, const CkAsn1Bits& bits) {
  if (!IsBitString(bits.octets, bits.unusedBits)) return kCannotEncode;
  const uint8_t unused[] = {static_cast<uint8_t>(bits.unusedBits)};
  if (bits.octets.empty()) return encoder.Push(identifier, {CkBytesOf(unused)});
  const uint8_t last[] = {LastOctet(bits)};
  // Three pieces let the last octet go out with its unused bits cleared while the caller's octets
  // stay as they are. A5 FF with 3 unused bits is written as 03 A5 F8.
  return encoder.Push(identifier, {CkBytesOf(unused), bits.octets.First(bits.octets.length - 1), CkBytesOf(last)});
}

int EncodeNamedBits(CkAsn1Encoder& encoder, uint32_t identifier, CkAsn1Bits bits) {
  if (!IsBitString(bits.octets, bits.unusedBits)) return kCannotEncode;
  // DER drops the trailing zero bits of a named bit list. Once an octet is gone, the one before it
  // is in full use, hence the reset to 0. A0 00 shrinks to A0, whose five low zeros make the
  // content 05 A0; a list of zeros ends as the single octet 00.
  while (!bits.octets.empty() && LastOctet(bits) == 0) {
    --bits.octets.length;
    bits.unusedBits = 0;
  }
  if (!bits.octets.empty()) bits.unusedBits = std::countr_zero(LastOctet(bits));
  return EncodeBits(encoder, identifier, bits);
}

int DecodeBitWord(const CkAsn1Element& element, CkAsn1BitWord& word) {
  CkAsn1Bits bits;
  if (int status = DecodeBits(element, bits)) return status;
  // The caller sets the width beforehand. At most 32 bits means at most 4 octets, so the loop
  // below cannot overflow its 64-bit value.
  if (word.width > kWordBits || bits.bitLength > word.width) return kMalformed;
  uint64_t value = 0;
  for (const uint8_t octet : bits.octets) value = value << 8 | octet;
  // Puts the first bit of the string at the top of the width, however many bits were sent. With
  // width 9, the bits 101 arrive as A0 with 5 unused: A0 >> 5 is 5, and 5 << 6 is 0x140.
  word.value = value >> bits.unusedBits << (word.width - bits.bitLength);
  return kOk;
}

// 0 for a type that is not one of the choices.
uint32_t CharacterWidth(uint32_t type) {
  if (type == kPrintableString || type == kTeletexString) return 1;
  if (type == kBmpString) return 2;
  return type == kUniversalString ? 4 : 0;
}

int DecodeDirectoryString(const CkAsn1Element& element, CkAsn1DirectoryString& string) {
  const uint32_t width = CharacterWidth(element.identifier);
  // The test for 0 must come first, as it keeps the remainder from dividing by zero. A BMPString
  // of 5 octets is refused, since its characters take 2 each.
  if (width == 0 || element.content.length % width != 0) return kBadDirectoryString;
  string = {element.identifier, element.content.length / width, element.content.data};
  return kOk;
}

int EncodeDirectoryString(CkAsn1Encoder& encoder, uint32_t identifier, const CkAsn1DirectoryString& string) {
  const uint32_t width = CharacterWidth(string.type);
  if (width == 0) return kBadDirectoryString;
  if (string.type != identifier) return kCannotEncode;
  // Keeps the product below within 32 bits: with 4 octets a character, the highest count is
  // 1073741823.
  if (string.count > UINT32_MAX / width) return kDoesNotFit;
  return encoder.Push(identifier, {{string.characters, string.count * width}});
}

}  // namespace

bool CkAsn1IsPrintable(std::string_view text) {
  constexpr std::string_view kPrintable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 '()+,-./:=?";
  // An empty text counts as printable.
  return text.find_first_not_of(kPrintable) == std::string_view::npos;
}

constinit const CkAsn1Codec kCkAsn1Octets = CkAsn1CodecOf<CkBytes, DecodeOctets, EncodeOctets>();
constinit const CkAsn1Codec kCkAsn1RawEncoding = CkAsn1CodecOf<CkBytes, DecodeRaw, EncodeRaw>();
constinit const CkAsn1Codec kCkAsn1NestedSequence =
    CkAsn1CodecOf<CkBuffer, DecodeNestedSequence, EncodeNestedSequence>();
constinit const CkAsn1Codec kCkAsn1BitString = CkAsn1CodecOf<CkAsn1Bits, DecodeBits, EncodeBits>();
// Differs from kCkAsn1BitString in writing alone, so trailing zeros are accepted when read.
constinit const CkAsn1Codec kCkAsn1NamedBits = CkAsn1CodecOf<CkAsn1Bits, DecodeBits, EncodeNamedBits>();
constinit const CkAsn1Codec kCkAsn1NamedBitsWord = CkAsn1CodecOf<CkAsn1BitWord, DecodeBitWord>();
constinit const CkAsn1Codec kCkAsn1DirectoryStringChoice =
    CkAsn1CodecOf<CkAsn1DirectoryString, DecodeDirectoryString, EncodeDirectoryString>();
