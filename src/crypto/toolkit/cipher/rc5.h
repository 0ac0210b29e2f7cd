// RC5 with 32-bit words in CBC mode (RFC 2040).
#pragma once

#include "crypto/toolkit/core/method_table.h"

// The parameter value is a CkRc5Params; one out of range answers kWrongParams. The key has up to 255 bytes.
int CkParamRc5Cbc(const void** descriptor);
int CkParamRc5CbcPad(const void** descriptor);

struct CkRc5Params {
  uint32_t version;   // at most 16
  uint32_t rounds;    // at most 255
  uint32_t wordBits;  // 32
  const uint8_t* iv;  // 8 bytes
};

extern const CkMethodPair kCkRc5CbcMethods;

struct CkRc5Key {
  uint32_t rounds;
  uint32_t* table;  // the caller's room for 2 * rounds + 2 words
};

// These answer a CkMethodStatus; kMissingParameter for a length or round count out of range.
[[nodiscard]] int CkRc5ExpandKey(CkRc5Key& key, CkBytes bytes, uint32_t rounds);
int CkRc5EncryptBlock(const CkRc5Key& key, uint8_t* out, const uint8_t* in);
int CkRc5DecryptBlock(const CkRc5Key& key, uint8_t* out, const uint8_t* in);
