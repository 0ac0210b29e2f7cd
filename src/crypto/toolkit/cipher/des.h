// Three-key DES-EDE (FIPS 46-3, SP 800-67) in CBC mode. Parity bits are ignored, and weak keys are not refused.
#pragma once

#include "crypto/toolkit/core/method_table.h"

// The parameter value is the 8-byte IV. The key has 24 bytes.
int CkParamDesEde3Cbc(const void** descriptor);

extern const CkMethodPair kCkDesEde3CbcMethods;

// Sixteen round keys. Each is two words, which hold the six bits of the even and of the odd S-boxes a byte apart.
using CkDesKey = std::array<std::array<uint32_t, 2>, 16>;
// Three schedules, in the order in which they are applied.
using CkDesEde3Key = std::array<CkDesKey, 3>;

// From 8 key bytes. The schedule decides whether the block operations encrypt or decrypt.
void CkDesExpandKey(CkDesKey& key, const uint8_t* bytes);
void CkDesExpandKeyDecrypt(CkDesKey& key, const uint8_t* bytes);

int CkDesBlock(const CkDesKey& key, uint8_t* out, const uint8_t* in);
int CkDesEde3Block(const CkDesEde3Key& key, uint8_t* out, const uint8_t* in);

// For a slot that a method built on DES leaves unserved: answers CkMethodStatus::kMissingParameter.
[[nodiscard]] int CkDesUnavailable();
