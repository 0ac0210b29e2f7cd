// SHA-256 (FIPS 180).
#pragma once

#include "crypto/toolkit/core/method_table.h"
#include "crypto/toolkit/digest/block_hash.h"

// The algorithm type. It takes no parameter value.
int CkParamSha256(const void** descriptor);

extern const CkMethodRecord kCkSha256Method;

// The layout is that of the state encoding.
struct CkSha256Context {
  uint32_t state[8];
  CkBitCount bits;
  uint8_t buffer[kCkHashBlock];
  uint32_t buffered;
  uint32_t padding;
  uint64_t compression;  // reserved: a snapshot must have no say in what code runs
};

void CkSha256Init(CkSha256Context& context);
void CkSha256Update(CkSha256Context& context, CkBytes data);
// Writes CkSha256::kLength bytes, and leaves the context ready for the next message.
void CkSha256Final(CkSha256Context& context, uint8_t* digest);
// Compresses `count` blocks of kCkHashBlock bytes each, not `count` bytes, into the state.
void CkSha256Transform(uint32_t* state, const uint8_t* blocks, size_t count);

// For templates over digests.
struct CkSha256 {
  using Context = CkSha256Context;
  static constexpr uint32_t kLength = 32;
  static constexpr auto Init = CkSha256Init;
  static constexpr auto Update = CkSha256Update;
  static constexpr auto Final = CkSha256Final;
};
