// RC2 (RFC 2268) in CBC mode.
#pragma once

#include "crypto/toolkit/core/method_table.h"

// The parameter value is a CkRc2Params. The key has 1 to 128 bytes.
int CkParamRc2Cbc(const void** descriptor);

struct CkRc2Params {
  uint32_t effectiveBits;  // 1 to 1024
  const uint8_t* iv;       // 8 bytes
};

extern const CkMethodPair kCkRc2CbcMethods;

using CkRc2Key = std::array<uint16_t, 64>;

// These answer a CkMethodStatus; kMissingParameter for a length or bit count out of range.
[[nodiscard]] int CkRc2ExpandKey(CkRc2Key& key, CkBytes bytes, uint32_t effectiveBits);
int CkRc2EncryptBlock(const CkRc2Key& key, uint8_t* out, const uint8_t* in);
int CkRc2DecryptBlock(const CkRc2Key& key, uint8_t* out, const uint8_t* in);
