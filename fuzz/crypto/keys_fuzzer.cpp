// Gives the input to every decoder of keys and parameters. An RSA key that loads must come out as DER that loads and
// comes out the same.
#include <cstdlib>

#include "crypto/toolkit/asn1/key_info.h"
#include "crypto/toolkit/asn1/oaep_params.h"
#include "crypto/toolkit/asn1/rsa_keys.h"
#include "crypto/toolkit/core/api.h"

namespace {

// Null when the key does not load.
const CkBytes* Rewrite(CkKeyHolder& key, CkParamType format, CkBytes encoding) {
  const void* value = nullptr;
  if (CkKeyCreate(key.Put()) || CkKeySetData(key.Get(), format, &encoding)) return nullptr;
  if (CkKeyGetData(&value, key.Get(), format)) std::abort();
  return static_cast<const CkBytes*>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CkBytes input = {data, static_cast<uint32_t>(size)};
  for (const CkParamType format : {CkKeyRsaPublicBer, CkKeyRsaPrivateBer}) {
    CkKeyHolder key;
    CkKeyHolder reloaded;
    const CkBytes* first = Rewrite(key, format, input);
    if (!first) continue;
    const CkBytes* second = Rewrite(reloaded, format, *first);
    if (!second || *first != *second) std::abort();
  }

  CkBuffer output;
  if (CkEcPrivateKey key; !CkDecodeEcPrivateKey(input, key) && CkEncodeEcPrivateKey(key, output)) std::abort();
  if (CkRsaOaepParams oaep; !CkDecodeRsaOaepIdentifier(input, oaep) && CkEncodeRsaOaepIdentifier(oaep.label, output)) {
    std::abort();
  }
  return 0;
}
