// The RC4 stream cipher. An End spends the key: the next message needs a new Begin.
#pragma once

#include "crypto/toolkit/core/method_table.h"

// The algorithm type. It takes no parameter value. The key has 1 to 256 bytes.
int CkParamRc4(const void** descriptor);

extern const CkMethodPair kCkRc4Methods;

// The layout is that of the state encoding.
struct CkRc4Context {
  uint32_t keyed;
  uint8_t startingI;
  uint8_t startingJ;
  uint8_t startingPermutation[256];
  uint16_t padding;
  uint32_t i;
  uint32_t j;
  uint32_t permutation[256];  // whole words make for a faster loop
  uint64_t reserved;
};

void CkRc4SetKey(CkRc4Context& context, CkBytes key);
// `out` may be the input itself.
void CkRc4Crypt(CkRc4Context& context, uint8_t* out, CkBytes input);
