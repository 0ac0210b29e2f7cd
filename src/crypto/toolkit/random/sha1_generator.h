// The generator of FIPS 186-2, appendix 3. Each request starts a new 20-byte chunk, and drops the rest of its last.
#pragma once

#include "crypto/toolkit/digest/sha1.h"

// The algorithm type. Its parameter value is a CkRandomSha1Params, or null.
int CkParamRandomSha1(const void** descriptor);

struct CkRandomSha1Params {
  CkBytes q;          // big-endian; unless it is empty, each request gives one number from 1 to q - 1
  CkBytes extraSeed;  // none, or 20 to 64 bytes
};

extern const CkMethodRecord kCkRandomSha1Method;

// The function G: one SHA-1 compression of c (at most 64 bytes, filled with zeros) from the 20-byte state t, or for
// null from the usual one. The context is only a work area, and is left initialised.
void CkFips186G(CkSha1Context& context, const uint8_t* t, CkBytes c, uint8_t* out);
