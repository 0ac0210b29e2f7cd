// The codec as the rest of the toolkit calls it: the fields from 1 on as arguments, and a CkStatus as the result.
#pragma once

#include "crypto/toolkit/asn1/codecs.h"
#include "crypto/toolkit/core/status.h"

template <class... Fields>
[[nodiscard]] int CkDecodeStructure(CkAsn1Template structure, CkBytes input, Fields... fields) {
  void* const slots[] = {nullptr, fields...};
  return CkAsn1ToToolkitStatus(CkAsn1Decode(structure, input, nullptr, slots));
}

template <class... Fields>
[[nodiscard]] int CkEncodeStructure(CkAsn1Template structure, CkBuffer& output, Fields... fields) {
  const void* const slots[] = {nullptr, fields...};
  return CkAsn1ToToolkitStatus(CkAsn1Encode(structure, slots, output));
}
