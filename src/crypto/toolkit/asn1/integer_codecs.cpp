// INTEGER and BOOLEAN.
#include "crypto/toolkit/asn1/codecs.h"
#include "crypto/toolkit/asn1/encoder.h"

namespace {

using namespace CkAsn1Status;

constexpr uint8_t kSignBit = 0x80;
constexpr uint8_t kZeroOctet[] = {0x00};

// False for no octets.
bool IsNegative(CkBytes number) {
  uint8_t top = 0;
  return number.TakeByte(top) && top & kSignBit;
}

// Drops each leading octet that only repeats the sign of the octet after it.
CkBytes WithoutRedundantSign(CkBytes number) {
  for (CkBytes rest = number;; number = rest) {
    uint8_t octet = 0;
    if (!rest.TakeByte(octet) || rest.empty() || octet != (IsNegative(rest) ? 0xFF : 0x00)) return number;
  }
}

int DecodeUnsigned(const CkAsn1Element& element, CkBytes& magnitude) {
  if (element.content.empty() || IsNegative(element.content)) return kMalformed;
  magnitude = CkAsn1Magnitude(element.content);
  return kOk;
}

int EncodeUnsigned(CkAsn1Encoder& encoder, uint32_t identifier, CkBytes value) {
  const CkBytes magnitude = CkAsn1Magnitude(value);
  const bool needsZero = magnitude.empty() || IsNegative(magnitude);
  return encoder.Push(identifier, {needsZero ? CkBytesOf(kZeroOctet) : CkBytes{}, magnitude});
}

int DecodeUnsignedFixed(const CkAsn1Element& element, CkAsn1FixedUnsigned& room) {
  CkBytes magnitude;
  if (int status = DecodeUnsigned(element, magnitude)) return status;
  if (magnitude.length > room.size()) return kMalformed;
  std::ranges::copy(magnitude, std::fill_n(room.begin(), room.size() - magnitude.length, 0));
  return kOk;
}

int DecodeSigned(const CkAsn1Element& element, CkBytes& number) {
  if (element.content.empty()) return kMalformed;
  number = element.content;
  return kOk;
}

int EncodeSigned(CkAsn1Encoder& encoder, uint32_t identifier, CkBytes number) {
  if (!number.data || number.empty()) return kCannotEncode;
  return encoder.Push(identifier, {WithoutRedundantSign(number)});
}

template <class Word>
int DecodeWord(const CkAsn1Element& element, Word& word) {
  constexpr bool kSigned = std::is_signed_v<Word>;
  CkBytes number;
  if (int status = kSigned ? DecodeSigned(element, number) : DecodeUnsigned(element, number)) return status;
  if (kSigned) number = WithoutRedundantSign(number);
  if (number.length > sizeof(Word)) return kMalformed;

  uint32_t bits = kSigned && IsNegative(number) ? UINT32_MAX : 0;
  for (const uint8_t octet : number) bits = bits << 8 | octet;
  word = static_cast<Word>(bits);
  return kOk;
}

template <class Word>
int EncodeWord(CkAsn1Encoder& encoder, uint32_t identifier, Word word) {
  uint8_t octets[4];
  CkStoreBig32(octets, static_cast<uint32_t>(word));
  return (std::is_signed_v<Word> ? EncodeSigned : EncodeUnsigned)(encoder, identifier, CkBytesOf(octets));
}

template <class Word>
int DecodeFlagged(const CkAsn1Element& element, CkAsn1Flagged<Word>& field) {
  field.present = 1;
  return DecodeWord(element, field.value);
}

int DecodePresence(const CkAsn1Element&, uint32_t& present) {
  present = 1;
  return kOk;
}

int DecodeBoolean8(const CkAsn1Element& element, uint8_t& value) {
  CkBytes content = element.content;
  uint8_t octet = 0;
  if (!content.TakeByte(octet) || !content.empty()) return kMalformed;
  value = octet;
  return kOk;
}

int EncodeBoolean8(CkAsn1Encoder& encoder, uint32_t identifier, uint8_t value) {
  return value ? encoder.Push(identifier, {{&value, 1}}) : kOk;
}

int DecodeBoolean32(const CkAsn1Element& element, uint32_t& value) {
  uint8_t octet = 0;
  if (int status = DecodeBoolean8(element, octet)) return status;
  value = octet != 0;
  return kOk;
}

int EncodeBoolean32(CkAsn1Encoder& encoder, uint32_t identifier, uint32_t value) {
  const uint8_t octet[] = {value ? uint8_t{0xFF} : uint8_t{0x00}};
  return encoder.Push(identifier, {CkBytesOf(octet)});
}

template <class Word>
constexpr CkAsn1Codec kWordCodec = CkAsn1CodecOf<Word, DecodeWord<Word>, EncodeWord<Word>>();
template <class Word>
constexpr CkAsn1Codec kFlaggedCodec = CkAsn1CodecOf<CkAsn1Flagged<Word>, DecodeFlagged<Word>>();

}  // namespace

CkBytes CkAsn1Magnitude(CkBytes number) {
  uint8_t octet = 0;
  for (CkBytes rest = number; rest.TakeByte(octet) && octet == 0;) number = rest;
  return number;
}

constinit const CkAsn1Codec kCkAsn1Unsigned = CkAsn1CodecOf<CkBytes, DecodeUnsigned, EncodeUnsigned>();
constinit const CkAsn1Codec kCkAsn1UnsignedFixed = CkAsn1CodecOf<CkAsn1FixedUnsigned, DecodeUnsignedFixed>();
constinit const CkAsn1Codec kCkAsn1Signed = CkAsn1CodecOf<CkBytes, DecodeSigned, EncodeSigned>();
constinit const CkAsn1Codec kCkAsn1Uint16 = kWordCodec<uint16_t>;
constinit const CkAsn1Codec kCkAsn1Uint32 = kWordCodec<uint32_t>;
constinit const CkAsn1Codec kCkAsn1Int32 = kWordCodec<int32_t>;
constinit const CkAsn1Codec kCkAsn1FlaggedUint16 = kFlaggedCodec<uint16_t>;
constinit const CkAsn1Codec kCkAsn1FlaggedUint32 = kFlaggedCodec<uint32_t>;
constinit const CkAsn1Codec kCkAsn1FlaggedInt32 = kFlaggedCodec<int32_t>;
constinit const CkAsn1Codec kCkAsn1Presence = CkAsn1CodecOf<uint32_t, DecodePresence>();
constinit const CkAsn1Codec kCkAsn1Boolean8 = CkAsn1CodecOf<uint8_t, DecodeBoolean8, EncodeBoolean8>();
constinit const CkAsn1Codec kCkAsn1Boolean32 = CkAsn1CodecOf<uint32_t, DecodeBoolean32, EncodeBoolean32>();
