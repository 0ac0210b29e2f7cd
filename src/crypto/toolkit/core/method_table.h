// Method tables: the functions of one implementation, over a context that the toolkit allocates for them. They answer
// a CkMethodStatus.
#pragma once

#include <array>

#include "crypto/toolkit/core/bytes.h"
#include "crypto/toolkit/core/param_type.h"
#include "crypto/toolkit/core/progress.h"

// What a method starts from. The key may be destroyed once Begin returns, so a context copies what it needs.
struct CkMethodSetup {
  const void* key = nullptr;     // in the format that the method's record names
  const void* params = nullptr;  // the bound parameter value
  uint32_t holdBackMode = 0;     // for CBC decryption
  const CkProgress* progress = nullptr;
};

// What the tables of all kinds begin with.
struct CkMethodTable {
  // May refuse the key or the parameters, and the method search then tries the next record.
  int (*contextSize)(const CkMethodSetup& setup, uint32_t* size);
  // Receives a zeroed context.
  int (*init)(void* context, const CkMethodSetup& setup);
  // For a context that owns memory, else null. Runs once after every init, failed or not, before the context is wiped.
  void (*release)(void* context);
};

struct CkDigestMethodTable : CkMethodTable {
  int (*update)(void* context, CkBytes data);
  int (*final)(void* context, CkOutput output);
  uint32_t outputLength;
};

struct CkRandomMethodTable : CkMethodTable {
  int (*seed)(void* context, CkBytes seed);
  int (*generate)(void* context, uint8_t* output, uint32_t length);
};

struct CkCipherMethodTable : CkMethodTable {
  int (*update)(void* context, CkOutput output, CkBytes input, const CkProgress* progress);
  int (*final)(void* context, CkOutput output);
  int (*outputSize)(const void* context, uint32_t* size, uint32_t inputLength);
  int (*blockSize)(const void* context, uint32_t* size);
};

// The contextSize of a method whose context is one fixed type.
template <class Context, uint32_t kSize = sizeof(Context)>
int CkContextSizeOf(const CkMethodSetup&, uint32_t* size) {
  static_assert(sizeof(Context) <= kSize);
  *size = kSize;
  return 0;
}

enum class CkDirection { Decrypt = 0, Encrypt = 1, Only = Decrypt };

// An entry of a method list.
struct CkMethodRecord {
  const CkAlgorithmDescriptor* algorithm = nullptr;
  CkDirection direction = CkDirection::Only;
  const CkKeyFormat* keyFormat = nullptr;  // null for a method without key
  const CkMethodTable* table = nullptr;    // of the kind of the algorithm's method object
  // A record with only this member is a marker: those before it, back to the previous marker, are this provider's.
  const char* providerName = nullptr;
};

// A cipher's two records, indexed by direction.
using CkMethodPair = std::array<CkMethodRecord, 2>;

constexpr CkMethodPair CkMakeMethodPair(const CkAlgorithmDescriptor& algorithm, const CkKeyFormat& keyFormat,
                                        const CkCipherMethodTable& decrypt, const CkCipherMethodTable& encrypt) {
  return {{{&algorithm, CkDirection::Decrypt, &keyFormat, &decrypt},
           {&algorithm, CkDirection::Encrypt, &keyFormat, &encrypt}}};
}
