// The encryption paddings of RFC 8017. A block is as long as the modulus, and the functions answer a CkStatus.
#pragma once

#include <span>

#include "crypto/toolkit/core/cipher_object.h"

using CkRsaBlock = std::span<uint8_t>;

// What a padding may draw on; each takes only what it needs.
struct CkRsaPaddingAids : CkCallAids {
  CkBytes label;
};

// Fills the block; kBadLength when the message does not fit.
using CkRsaPad = int(CkBytes message, CkRsaBlock block, const CkRsaPaddingAids& aids);
// Points `message` into the block, which may be changed. Every fault of the padding is kBadData.
using CkRsaUnpad = int(CkRsaBlock block, const CkRsaPaddingAids& aids, CkBytes* message);

// Block format 1: 00 01 FF ... FF 00 message.
[[nodiscard]] CkRsaPad CkPkcs1PadType1;
[[nodiscard]] CkRsaUnpad CkPkcs1UnpadType1;

// Block format 2: 00 02, random non-zero octets, 00 message. Removal reads the whole block before it decides.
[[nodiscard]] CkRsaPad CkPkcs1PadType2;
[[nodiscard]] CkRsaUnpad CkPkcs1UnpadType2;

// EME-OAEP with SHA-1 and MGF1. Decoding reads the whole block before it decides.
[[nodiscard]] CkRsaPad CkOaepEncode;
[[nodiscard]] CkRsaUnpad CkOaepDecode;

// XORs the MGF1 mask of the seed into the target.
[[nodiscard]] int CkMgf1(const CkDigestMethodTable& hash, CkBytes seed, std::span<uint8_t> target);
