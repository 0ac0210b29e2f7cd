/*
 * Builds the standard method lists as constant tables, each closed by a null, and publishes them
 * under the names in the header. The encrypt and decrypt lists come from one template, so they
 * hold the same algorithms in the same order and differ only in which record of each cipher pair
 * they take.
 */
#include "crypto/toolkit/method_lists.h"

#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/cipher/des.h"
#include "crypto/toolkit/cipher/rc2.h"
#include "crypto/toolkit/cipher/rc4.h"
#include "crypto/toolkit/cipher/rc5.h"
#include "crypto/toolkit/digest/md5.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/digest/sha256.h"
#include "crypto/toolkit/random/sha1_generator.h"
#include "crypto/toolkit/rsa/raw.h"

namespace {

// New records go before the null.
constexpr const CkMethodRecord* kDigests[] = {&kCkSha1Method, &kCkMd5Method, &kCkSha256Method, nullptr};
constexpr const CkMethodRecord* kGenerators[] = {&kCkRandomSha1Method, nullptr};

// The records of a cipher are a pair, indexed by direction.
template <CkDirection kDirection, int kSide = static_cast<int>(kDirection)>
constexpr const CkMethodRecord* kCiphers[] = {
    &kCkSha1Method,
    &kCkMd5Method,
    &kCkRc2CbcMethods[kSide],
    &kCkDesEde3CbcMethods[kSide],
    &kCkRc4Methods[kSide],
    &kCkRc5CbcMethods[kSide],
    &kCkAesCbcMethods[kSide],
    &kCkRsaPrivateMethods[kSide],
    &kCkRsaFixedBlindingMethods[kSide],
    &kCkRsaPublicMethods[kSide],
    nullptr,
};

}  // namespace

// Being constinit, the lists are ready before any dynamic initialiser runs.
constinit const CkMethodList kCkDigestMethods = kDigests;
constinit const CkMethodList kCkRandomMethods = kGenerators;
constinit const CkMethodList kCkEncryptMethods = kCiphers<CkDirection::Encrypt>;
constinit const CkMethodList kCkDecryptMethods = kCiphers<CkDirection::Decrypt>;
