// SHA-1 (FIPS 180).
#pragma once

#include "crypto/toolkit/core/method_table.h"
#include "crypto/toolkit/digest/block_hash.h"

// The algorithm type. It takes no parameter value.
int CkParamSha1(const void** descriptor);

extern const CkMethodRecord kCkSha1Method;

// The layout is that of the state encoding.
struct CkSha1Context {
  uint32_t state[5];
  uint32_t bytesHigh;
  uint32_t bytesLow;
  uint8_t buffer[kCkHashBlock];
  uint32_t padding;
  uint64_t compression;   // reserved: a snapshot must have no say in what code runs
  uint32_t schedule[80];  // reserved: the compression needs only a window of 16 words
};

void CkSha1Init(CkSha1Context& context);
void CkSha1Update(CkSha1Context& context, CkBytes data);
// Writes CkSha1::kLength bytes, and leaves the context ready for the next message.
void CkSha1Final(CkSha1Context& context, uint8_t* digest);
// Compresses `count` blocks of kCkHashBlock bytes each, not `count` bytes, into the state.
void CkSha1Compress(uint32_t* state, const uint8_t* blocks, size_t count);

// For templates over digests.
struct CkSha1 {
  using Context = CkSha1Context;
  static constexpr uint32_t kLength = 20;
  static constexpr auto Init = CkSha1Init;
  static constexpr auto Update = CkSha1Update;
  static constexpr auto Final = CkSha1Final;
};
