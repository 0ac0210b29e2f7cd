// The generator behind RSA blinding. It has no parameter type; its users keep it in a CkWiped.
#pragma once

#include "crypto/toolkit/digest/md5.h"
#include "crypto/toolkit/random/hash_counter.h"

using CkRandomMd5Context = CkHashCounter<CkMd5>;

inline void CkRandomMd5Init(CkRandomMd5Context& generator) { CkHashCounterInit(generator); }

inline void CkRandomMd5Seed(CkRandomMd5Context& generator, CkBytes seed) { CkHashCounterSeed(generator, seed); }

inline void CkRandomMd5Generate(CkRandomMd5Context& generator, uint8_t* out, uint32_t length) {
  CkHashCounterGenerate(generator, out, length);
}
