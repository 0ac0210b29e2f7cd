// The AES block cipher (FIPS 197). The functions answer a CkMethodStatus.
#pragma once

#include "crypto/toolkit/cipher/cbc.h"

struct CkAesKey {
  uint32_t rounds;
  uint32_t keyLength;
  uint32_t roundKeys[60];  // each a column, its first byte lowest
  // The schedule serves one direction; the operation of the other is CkBlockUnsupported.
  CkBlockOperation<CkAesKey> encrypt;
  CkBlockOperation<CkAesKey> decrypt;
};

enum class CkAesSchedule { Encryption = 0, Decryption = 1 };

// kBadKeyLength unless the key, rounded up to whole words, has 16, 24 or 32 bytes. A key that had to be rounded up is
// accepted, but serves neither direction.
[[nodiscard]] int CkAesExpandKey(CkAesKey& key, CkBytes bytes, CkAesSchedule schedule);

int CkAesEncryptBlock(const CkAesKey& key, uint8_t* out, const uint8_t* in);
int CkAesDecryptBlock(const CkAesKey& key, uint8_t* out, const uint8_t* in);
int CkBlockUnsupported(const CkAesKey& key, uint8_t* out, const uint8_t* in);
