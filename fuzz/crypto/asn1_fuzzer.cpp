// Gives one element to every primitive codec. What a codec writes back it must read again, and then write the same.
#include <cstdlib>

#include "crypto/toolkit/asn1/codecs.h"

namespace {

template <class Field>
int Decode(const CkAsn1Codec& codec, CkBytes input, Field& field) {
  const CkAsn1Entry structure[] = {{CkAsn1::kAny, 0, &codec}};
  void* const fields[] = {&field};
  return CkAsn1Decode(structure, input, nullptr, fields);
}

// False when the codec does not accept the input.
template <class Field>
bool Rewrite(const CkAsn1Codec& codec, CkBytes input, CkBuffer& output) {
  Field field{};
  if (Decode(codec, input, field) != CkAsn1Status::kOk) return false;
  const CkAsn1Entry structure[] = {{input.data[0], 0, &codec}};
  const void* const fields[] = {&field};
  if (CkAsn1Encode(structure, fields, output) != CkAsn1Status::kOk) std::abort();
  return true;
}

template <class Field>
void RoundTrip(const CkAsn1Codec& codec, CkBytes input) {
  CkBuffer first;
  CkBuffer second;
  if (!Rewrite<Field>(codec, input, first) || first.empty()) return;
  if (!Rewrite<Field>(codec, CkBytesOf(first), second) || CkBytesOf(first) != CkBytesOf(second)) std::abort();
}

template <class Field>
void DecodeOnly(const CkAsn1Codec& codec, CkBytes input, Field field = {}) {
  Decode(codec, input, field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CkBytes input = {data, static_cast<uint32_t>(size)};
  uint8_t room[8];
  DecodeOnly(kCkAsn1UnsignedFixed, input, CkAsn1FixedUnsigned(room));
  DecodeOnly(kCkAsn1NamedBitsWord, input, CkAsn1BitWord{32});
  DecodeOnly<CkAsn1Flagged<uint16_t>>(kCkAsn1FlaggedUint16, input);
  DecodeOnly<CkAsn1Flagged<uint32_t>>(kCkAsn1FlaggedUint32, input);
  DecodeOnly<CkAsn1Flagged<int32_t>>(kCkAsn1FlaggedInt32, input);
  RoundTrip<CkBytes>(kCkAsn1RawEncoding, input);

  // The other codecs write their entry's identifier, and an entry cannot spell a high tag number.
  if (size == 0 || (data[0] & CkAsn1::kHighTagNumber) == CkAsn1::kHighTagNumber) return 0;
  for (const CkAsn1Codec* codec : {&kCkAsn1Octets, &kCkAsn1Unsigned, &kCkAsn1Signed}) RoundTrip<CkBytes>(*codec, input);
  for (const CkAsn1Codec* codec : {&kCkAsn1Uint32, &kCkAsn1Boolean32, &kCkAsn1UtcTime})
    RoundTrip<uint32_t>(*codec, input);
  for (const CkAsn1Codec* codec : {&kCkAsn1BitString, &kCkAsn1NamedBits}) RoundTrip<CkAsn1Bits>(*codec, input);
  RoundTrip<uint8_t>(kCkAsn1Boolean8, input);
  RoundTrip<uint16_t>(kCkAsn1Uint16, input);
  RoundTrip<int32_t>(kCkAsn1Int32, input);
  RoundTrip<CkAsn1Time>(kCkAsn1GeneralizedTime, input);
  RoundTrip<CkAsn1DirectoryString>(kCkAsn1DirectoryStringChoice, input);
  RoundTrip<CkBuffer>(kCkAsn1NestedSequence, input);
  return 0;
}
