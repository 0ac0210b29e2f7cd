#include "platform/windows.h"

#include <bcrypt.h>

#include "crypto/wrappers/system.h"
#include "platform/handle.h"

namespace Crypto {
namespace {

void CloseProvider(BCRYPT_ALG_HANDLE provider) { BCryptCloseAlgorithmProvider(provider, 0); }
using Provider = Platform::UniqueHandle<BCRYPT_ALG_HANDLE, CloseProvider>;

// CNG only reads its inputs, but does not declare them const.
PUCHAR Input(ByteView bytes) { return const_cast<PUCHAR>(bytes.data()); }

}  // namespace

Pbkdf2Outcome DerivePbkdf2(ByteView password, ByteView salt, uint32_t iterations, Buffer& key) {
  Provider provider;
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(provider.Put(), BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
    return Pbkdf2Outcome::Failed;
  }

  DWORD length = 0;
  ULONG answered = 0;
  if (!BCRYPT_SUCCESS(BCryptGetProperty(provider.Get(), BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length),
                                        sizeof length, &answered, 0))) {
    return Pbkdf2Outcome::NoDigestLength;
  }

  key.Reallocate(length);
  if (!key.Valid()) return Pbkdf2Outcome::NoMemory;
  if (!BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(provider.Get(), Input(password), password.size(), Input(salt), salt.size(),
                                            iterations, key.Data(), length, 0))) {
    return Pbkdf2Outcome::Failed;
  }
  key.SetLength(length);
  return Pbkdf2Outcome::Derived;
}

}  // namespace Crypto
