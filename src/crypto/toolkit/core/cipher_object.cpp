/*
 * Runs a cipher through a method table: Begin hands key, parameters and direction to the method
 * instance, and Add and End then call the table on that instance's context. Encrypting and
 * decrypting share Update and Final, because the direction is settled in Start.
 */
#include "crypto/toolkit/core/cipher_object.h"

#include "crypto/toolkit/core/algorithm.h"

// The parameters must be in the cache before this runs, which Bind ensures by its order. The
// pointer is fetched once, and changes afterwards only through UseParams.
CkGenericCipher::CkGenericCipher(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& implemented,
                                 uint32_t holdBackMode)
    : method_(algorithm.resources, implemented),
      params_(algorithm.params.Get(&implemented)),
      holdBackMode_(holdBackMode) {}

int CkGenericCipher::BlockSize(uint32_t* size) {
  return CkTranslateMethodStatus(Table().blockSize(method_.Context(), size));
}

int CkGenericCipher::EncryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return Start(CkDirection::Encrypt, key, methods, progress);
}

int CkGenericCipher::DecryptBegin(CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return Start(CkDirection::Decrypt, key, methods, progress);
}

int CkGenericCipher::Start(CkDirection direction, CkKey* key, CkMethodList methods, const CkProgress* progress) {
  // Parameters are passed anew at each Start, so a derived class must call UseParams before it.
  return method_.Start(methods, direction, key,
                       {.params = params_, .holdBackMode = holdBackMode_, .progress = progress});
}

int CkGenericCipher::Update(CkOutput output, CkBytes input, CkCallAids aids) {
  return CkTranslateMethodStatus(Table().update(method_.Context(), output, input, aids.progress));
}

int CkGenericCipher::Final(CkOutput output) {
  return CkTranslateMethodStatus(Table().final(method_.Context(), output));
}
