// MD5 (RFC 1321).
#pragma once

#include "crypto/toolkit/core/method_table.h"
#include "crypto/toolkit/digest/block_hash.h"

// The algorithm type. It takes no parameter value.
int CkParamMd5(const void** descriptor);

extern const CkMethodRecord kCkMd5Method;

// The layout is that of the state encoding.
struct CkMd5Context {
  uint64_t compression;  // reserved: a snapshot must have no say in what code runs
  uint32_t buffered;
  uint32_t state[4];
  CkBitCount bits;
  uint8_t buffer[kCkHashBlock];
  uint32_t decodedBlock[16];  // reserved: the compression reads its words from the input
  uint32_t padding;
};

void CkMd5Init(CkMd5Context& context);
void CkMd5Update(CkMd5Context& context, CkBytes data);
// Writes CkMd5::kLength bytes, and leaves the context ready for the next message.
void CkMd5Final(CkMd5Context& context, uint8_t* digest);
// Compresses `count` blocks of kCkHashBlock bytes each, not `count` bytes, into the state.
void CkMd5Transform(uint32_t* state, const uint8_t* blocks, size_t count);

// For templates over digests.
struct CkMd5 {
  using Context = CkMd5Context;
  static constexpr uint32_t kLength = 16;
  static constexpr auto Init = CkMd5Init;
  static constexpr auto Update = CkMd5Update;
  static constexpr auto Final = CkMd5Final;
};
