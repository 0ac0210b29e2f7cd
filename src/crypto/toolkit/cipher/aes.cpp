/*
 * Defines AES-CBC as algorithm types and method records, all generated from one template over the
 * key length. A padded type has no method records of its own: its method object looks for methods
 * under the matching unpadded type and handles the padding itself. The generic CBC methods call
 * back into the template to expand the key and to pick the block operation.
 */
#include "crypto/toolkit/cipher/aes.h"

#include "crypto/toolkit/cipher/aes_block.h"
#include "crypto/toolkit/cipher/block_cipher.h"
#include "crypto/toolkit/cipher/cbc_method.h"
#include "crypto/toolkit/core/key_bytes.h"

namespace {

// Marks the variant whose key carries its own length.
constexpr uint32_t kAnyLength = 0;

// One variant: its two parameter types, and the cipher as CkCbcMethod wants it.
template <uint32_t kKeyLength>
struct Aes {
  using Key = CkAesKey;
  static constexpr uint32_t kBlock = 16;
  static constexpr auto ContextSize = CkContextSizeOf<CkCbcMethodContext<kBlock, Key>, 360>;
  static constexpr CkIvLocator IvOf = CkPlainIv;

  static constexpr CkAlgorithmClass kPlainClass = {CkBindIv<kBlock>, CkMakeBlockCipher<kBlock, IvOf>};
  static constexpr CkAlgorithmDescriptor kPlain = {&kPlainClass};
  // Passing kPlain makes it the implemented type of the padded object, while the padded descriptor
  // stays the bound one. Methods() registers kPlain alone, so without this no record would match.
  static constexpr CkAlgorithmClass kPaddedClass = {CkBindIv<kBlock>, CkMakePaddedBlockCipher<kBlock, IvOf, kPlain>};
  static constexpr CkAlgorithmDescriptor kPadded = {&kPaddedClass};

  // The form of setup.key depends on the variant: a CkBytes record for kAnyLength, otherwise a
  // bare pointer to exactly kKeyLength bytes. The key format given to Methods() must agree with
  // this.
  static int SetUp(Key& key, const CkMethodSetup& setup, CkDirection direction) {
    const CkBytes bytes = kKeyLength == kAnyLength ? *static_cast<const CkBytes*>(setup.key)
                                                   : CkBytes{static_cast<const uint8_t*>(setup.key), kKeyLength};
    return CkAesExpandKey(key, bytes,
                          direction == CkDirection::Encrypt ? CkAesSchedule::Encryption : CkAesSchedule::Decryption);
  }

  // The direction must be the one given to SetUp, because the key's other operation is
  // CkBlockUnsupported.
  static CkBlockOperation<Key> Operation(const Key& key, CkDirection direction) {
    return direction == CkDirection::Encrypt ? key.encrypt : key.decrypt;
  }

  static constexpr CkMethodPair Methods(const CkKeyFormat& format) { return CkCbcMethods<Aes>(kPlain, format); }
};

}  // namespace

constinit const CkMethodPair kCkAesCbcMethods = Aes<kAnyLength>::Methods(kCkKeyBytes);
constinit const CkMethodPair kCkAesCbc128Methods = Aes<16>::Methods(kCkKeyFixed16);
constinit const CkMethodPair kCkAesCbc192Methods = Aes<24>::Methods(kCkKeyFixed24);
constinit const CkMethodPair kCkAesCbc256Methods = Aes<32>::Methods(kCkKeyFixed32);

// Every instantiation owns its descriptors, so the types for different key lengths are distinct
// objects even though they behave alike.
int CkParamAesCbc(const void** descriptor) { return CkDescribe(Aes<kAnyLength>::kPlain, descriptor); }
int CkParamAesCbc128(const void** descriptor) { return CkDescribe(Aes<16>::kPlain, descriptor); }
int CkParamAesCbc192(const void** descriptor) { return CkDescribe(Aes<24>::kPlain, descriptor); }
int CkParamAesCbc256(const void** descriptor) { return CkDescribe(Aes<32>::kPlain, descriptor); }
int CkParamAesCbcPad(const void** descriptor) { return CkDescribe(Aes<kAnyLength>::kPadded, descriptor); }
int CkParamAesCbcPad128(const void** descriptor) { return CkDescribe(Aes<16>::kPadded, descriptor); }
int CkParamAesCbcPad192(const void** descriptor) { return CkDescribe(Aes<24>::kPadded, descriptor); }
int CkParamAesCbcPad256(const void** descriptor) { return CkDescribe(Aes<32>::kPadded, descriptor); }
