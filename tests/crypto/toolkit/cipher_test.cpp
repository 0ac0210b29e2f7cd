/*
 * Runs AES, triple DES, RC2, RC4 and RC5 against published vectors, then checks refusals,
 * chaining, padding, IV changes, saved state and failed allocations. Most tests bind a type and
 * its parameters to an algorithm, begin it with a byte key and a method list, and send a message
 * through Encrypt or Decrypt in pieces. Ending a message lets a CBC cipher start the next one from
 * its IV, whereas an RC4 cipher is spent. Two of the Cbc tests go below this interface and call
 * the method table and the engine directly.
 */
#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/cipher/aes_block.h"
#include "crypto/toolkit/cipher/block_cipher.h"
#include "crypto/toolkit/cipher/des.h"
#include "crypto/toolkit/cipher/rc2.h"
#include "crypto/toolkit/cipher/rc4.h"
#include "crypto/toolkit/cipher/rc5.h"
#include "crypto/toolkit/core/key_bytes.h"
#include "crypto/toolkit/method_lists.h"

namespace Testing {
namespace {

// Sixteen bytes also serve the ciphers with blocks of eight.
const uint8_t kZeroIv[16] = {};
// Version 16, 12 rounds and words of 32 bits; other versions and word sizes are refused further
// down.
const CkRc5Params kRc5 = {16, 12, 32, kZeroIv};

// The CBC example of SP 800-38A.
const Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");
// Three whole blocks, 48 bytes; many lengths and buffer sizes below are worked out from that.
const Bytes kPlain =
    FromHex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 30c81c46a35ce411e5fbc1191a0a52ef");
const Bytes kCipher =
    FromHex("7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2 73bed6b8e3c1743b7116e69e22229516");

// The count must not exceed the size of the bytes, as nothing checks it.
Bytes First(const Bytes& bytes, size_t count) { return {bytes.begin(), bytes.begin() + count}; }

// The key object is a temporary that is gone after the begin, so the cipher has to take all it
// needs from the key during that call.
CkAlgorithmHolder Encryptor(CkParamType type, const void* params, const Bytes& key = kKey) {
  CkAlgorithmHolder cipher = MakeAlgorithm(type, params);
  EXPECT_EQ(CkEncryptBegin(cipher.Get(), MakeByteKey(key).Get(), kCkEncryptMethods, nullptr), 0);
  return cipher;
}

CkAlgorithmHolder Decryptor(CkParamType type, const void* params, const Bytes& key = kKey) {
  CkAlgorithmHolder cipher = MakeAlgorithm(type, params);
  EXPECT_EQ(CkDecryptBegin(cipher.Get(), MakeByteKey(key).Get(), kCkDecryptMethods, nullptr), 0);
  return cipher;
}

// In both directions, whole and in pieces.
void ExpectVector(CkParamType type, const void* params, const Bytes& key, const Bytes& plain, const Bytes& cipher) {
  SCOPED_TRACE("key " + ToHex(key));
  // Besides the whole message at once, the pieces are a single byte, 7, which is below either
  // block size, and 19, which is above both and a multiple of neither. Partial blocks are thus
  // carried over at changing offsets.
  for (const size_t piece : {SIZE_MAX, size_t{1}, size_t{7}, size_t{19}}) {
    // Each pass makes new ciphers, because an RC4 cipher cannot take a second message.
    const Outcome encrypted = Encrypt(Encryptor(type, params, key).Get(), plain, {piece});
    const Outcome decrypted = Decrypt(Decryptor(type, params, key).Get(), cipher, {piece});
    EXPECT_EQ(encrypted.status, 0);
    EXPECT_EQ(decrypted.status, 0);
    EXPECT_EQ(ToHex(encrypted.output), ToHex(cipher)) << piece;
    EXPECT_EQ(ToHex(decrypted.output), ToHex(plain)) << piece;
  }
}

TEST(Aes, GivesTheVectorsOfFips197InEveryVariant) {
  const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
  const std::tuple<size_t, CkParamType, CkParamType, const CkMethodPair*, const char*> cases[] = {
      {16, CkParamAesCbc128, CkParamAesCbcPad128, &kCkAesCbc128Methods, "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {24, CkParamAesCbc192, CkParamAesCbcPad192, &kCkAesCbc192Methods, "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {32, CkParamAesCbc256, CkParamAesCbcPad256, &kCkAesCbc256Methods, "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& [length, unpadded, padded, pair, expected] : cases) {
    ExpectVector(CkParamAesCbc, kZeroIv, First(key, length), plain, FromHex(expected));

    // A list of only the two methods for this key size, ended by a null pointer.
    const CkMethodRecord* const methods[] = {&(*pair)[0], &(*pair)[1], nullptr};
    const CkKeyHolder fixedKey = MakeByteKey(First(key, length));
    const CkAlgorithmHolder encryptor = MakeAlgorithm(padded, kZeroIv), decryptor = MakeAlgorithm(unpadded, kZeroIv);
    // The types with a fixed key size find no method in the general list. The refusal leaves the
    // object usable, since the next begin with the right list succeeds.
    EXPECT_EQ(CkEncryptBegin(encryptor.Get(), fixedKey.Get(), kCkEncryptMethods, nullptr), kNoMethod);
    ASSERT_EQ(CkEncryptBegin(encryptor.Get(), fixedKey.Get(), methods, nullptr), 0);
    ASSERT_EQ(CkDecryptBegin(decryptor.Get(), fixedKey.Get(), methods, nullptr), 0);
    const Bytes cipher = Encrypt(encryptor.Get(), plain).output;
    // The padding adds a second block, so only the first one is compared with the vector.
    EXPECT_TRUE(ToHex(cipher).starts_with(expected));
    // The decryptor's type has no padding, so the added block stays visible: sixteen bytes of
    // value 16.
    EXPECT_EQ(ToHex(Decrypt(decryptor.Get(), cipher).output), ToHex(plain) + ToHex(Bytes(16, 16)));
  }
  ExpectVector(CkParamAesCbc, kIv.data(), kKey, kPlain, kCipher);
}

// Under AddressSanitizer this also shows that the schedule stays within the key.
TEST(Aes, AKeyThatEndsInsideAWordIsAcceptedButProcessesNothing) {
  // None of these lengths is a multiple of four, but each rounds up to a proper size of 16, 24 or
  // 32 bytes. The begin accepts them, and the refusal comes once data is processed, even for an
  // empty message, which still has its padding block to encrypt.
  for (const size_t length : {13, 14, 15, 21, 22, 23, 29, 30, 31}) {
    EXPECT_EQ(Encrypt(Encryptor(CkParamAesCbcPad, kZeroIv, Bytes(length)).Get(), {}).status, kUnsupported) << length;
    EXPECT_EQ(Decrypt(Decryptor(CkParamAesCbcPad, kZeroIv, Bytes(length)).Get(), Bytes(16)).status, kUnsupported)
        << length;
  }
}

TEST(DesEde3, GivesTheExampleOfSp80067) {
  // The example is in ECB mode, which for one block is CBC from a zero IV.
  const Bytes key = FromHex("0123456789abcdef 23456789abcdef01 456789abcdef0123");
  // Each block is a separate message, so that no chaining comes between the blocks of the ECB
  // example.
  ExpectVector(CkParamDesEde3Cbc, kZeroIv, key, FromText("The qufc"), FromHex("a826fd8ce53b855f"));
  ExpectVector(CkParamDesEde3Cbc, kZeroIv, key, FromText("k brown "), FromHex("cce21c8112256fe6"));
  ExpectVector(CkParamDesEde3Cbc, kZeroIv, key, FromText("fox jump"), FromHex("68d5c05dd9b6b900"));
}

TEST(DesEde3, IsSingleDesWhenTheKeysAreEqual) {
  // FIPS 81, tables C1 and B1.
  const Bytes key = FromHex("0123456789abcdef 0123456789abcdef 0123456789abcdef");
  ExpectVector(CkParamDesEde3Cbc, FromHex("1234567890abcdef").data(), key, FromText("Now is the time for all "),
               FromHex("e5c7cdde872bf27c 43e934008c389c0f 683788499a7c05f6"));
  CkDesKey schedule;
  Bytes block = FromText("Now is t");
  CkDesExpandKey(schedule, key.data());
  // One bare block with a single schedule, written over its own input.
  CkDesBlock(schedule, block.data(), block.data());
  EXPECT_EQ(ToHex(block), "3fa40e8a984d4815");
}

// The short examples leave some S-box entries unread. This is the last block that OpenSSL gives for the same message.
TEST(DesEde3, ALongMessageReachesEveryTableEntry) {
  const Bytes key = FromHex("0123456789abcdef 23456789abcdef01 456789abcdef0123");
  // The message is all zeros, so each block encrypts the one before it, and the last block depends
  // on every earlier one.
  const Outcome encrypted = Encrypt(Encryptor(CkParamDesEde3Cbc, kZeroIv, key).Get(), Bytes(4096));
  EXPECT_TRUE(ToHex(encrypted.output).ends_with("486d9f36cf167835"));
}

TEST(Rc2, GivesTheVectorsOfRfc2268) {
  // The second column is the effective key size in bits, which is independent of the key's length:
  // the same 16-byte key gives different blocks at 64 and at 128. The values 63 and 129 are not
  // whole bytes.
  const std::tuple<const char*, uint32_t, const char*, const char*> vectors[] = {
      {"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
      {"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
      {"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
      {"88", 64, "0000000000000000", "61a8a244adacccf0"},
      {"88bca90e90875a", 64, "0000000000000000", "6ccf4308974c267f"},
      {"88bca90e90875a7f0f79c384627bafb2", 64, "0000000000000000", "1a807d272bbe5db1"},
      {"88bca90e90875a7f0f79c384627bafb2", 128, "0000000000000000", "2269552ab0f85ca6"},
      {"88bca90e90875a7f0f79c384627bafb216f80a6f85920584c42fceb0be255daf1e", 129, "0000000000000000",
       "5b78d3a43dfff1f1"},
  };
  for (const auto& [key, bits, plain, cipher] : vectors) {
    const CkRc2Params params = {bits, kZeroIv};
    ExpectVector(CkParamRc2Cbc, &params, FromHex(key), FromHex(plain), FromHex(cipher));
  }
}

TEST(Rc5, GivesTheVectorsOfRfc2040) {
  // The last row's second plaintext block equals the first ciphertext block, so chaining turns it
  // into zeros. Its 23 bytes leave room for one byte of padding, whereas the 8 bytes of the row
  // before grow by a full block.
  const std::tuple<CkParamType, uint32_t, const char*, const char*, const char*, const char*> vectors[] = {
      {CkParamRc5Cbc, 0, "00", "0102030405060708", "1020304050607080", "8b9ded91ce7794a6"},
      {CkParamRc5Cbc, 1, "11", "0000000000000000", "0000000000000000", "2f759fe7ad86a378"},
      {CkParamRc5Cbc, 2, "00000000", "0000000000000000", "0000000000000000", "dca2694bf40e0788"},
      {CkParamRc5Cbc, 8, "00", "0102030405060708", "1020304050607080", "9646fb77638f9ca8"},
      {CkParamRc5Cbc, 12, "01020304", "0000000000000000", "ffffffffffffffff", "fc586f92f7080934"},
      {CkParamRc5Cbc, 16, "0102030405060708", "0102030405060708", "1020304050607080", "5ba0ca6bbe7f5fad"},
      {CkParamRc5Cbc, 12, "01020304050607081020304050607080", "0102030405060708", "1020304050607080",
       "294ddb46b3278d60"},
      {CkParamRc5Cbc, 12, "0102030405", "0000000000000000", "ffffffffffffffff", "97e0787837ed317f"},
      {CkParamRc5CbcPad, 8, "0102030405", "0000000000000000", "ffffffffffffffff", "7875dbf6738c64788f34c3c681c99695"},
      {CkParamRc5CbcPad, 8, "0102030405", "0000000000000000", "ffffffffffffffff7875dbf6738c647811223344556677",
       "7875dbf6738c64787cb3f1df34f948117fd1a023a5bba217"},
  };
  for (const auto& [type, rounds, key, ivHex, plain, cipher] : vectors) {
    // The parameters hold only a pointer to the IV, so it needs a variable that outlives both
    // ciphers.
    const Bytes iv = FromHex(ivHex);
    const CkRc5Params params = {16, rounds, 32, iv.data()};
    ExpectVector(type, &params, FromHex(key), FromHex(plain), FromHex(cipher));
  }
}

TEST(Rc4, GivesTheKeystreamsOfRfc6229) {
  const std::tuple<const char*, const char*, const char*> vectors[] = {
      {"0102030405", "b2396305f03dc027ccc3524a0a1118a8", "ff25b58995996707e51fbdf08b34d875"},
      {"01020304050607", "293f02d47f37c9b633f2af5285feb46b", "e74b0b9731227fd37c0ec08a47ddd8b8"},
      {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97", "a36a4c301ae8ac13610ccbc12256cacc"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", "eaa6bd25880bf93d3f5d1e4ca2611d91",
       "f3e4c0a2e02d1d01f7f0a74618af2b48"},
  };
  for (const auto& [key, atStart, at4096] : vectors) {
    // Encrypting zeros gives the keystream itself.
    ExpectVector(CkParamRc4, nullptr, FromHex(key), Bytes(16), FromHex(atStart));
    // Pieces of 333 bytes do not line up with the 256 entries of the permutation, so the position
    // within it has to carry over between calls. The hexadecimal text has two digits a byte, which
    // is why the offset is doubled.
    const Outcome stream = Encrypt(Encryptor(CkParamRc4, nullptr, FromHex(key)).Get(), Bytes(4112), {333});
    EXPECT_EQ(ToHex(stream.output).substr(2 * 4096), at4096);
  }
}

TEST(Rc4, ConsumesNothingWithoutRoomAndIsSpentAfterEnd) {
  const CkAlgorithmHolder cipher = Encryptor(CkParamRc4, nullptr, FromHex("0102030405"));
  uint8_t bytes[4] = {};
  uint32_t length = 0;
  // Four bytes do not fit into room for three. The next line gets the first bytes of the
  // keystream, so the refused call has not advanced it.
  EXPECT_EQ(CkEncryptAdd(cipher.Get(), bytes, &length, 3, bytes, 4, nullptr, nullptr), kOutputTooSmall);
  EXPECT_EQ(ToHex(Encrypt(cipher.Get(), Bytes(4)).output), "b2396305");
  // The previous Encrypt ended the message, and after that even an empty one is refused.
  EXPECT_EQ(Encrypt(cipher.Get(), Bytes(4)).status, kUnsupported);
  EXPECT_EQ(Encrypt(cipher.Get(), {}).status, kUnsupported);
}

TEST(Rc4, ContinuesFromAnEncodedStateUnlessItIsUnsound) {
  const CkAlgorithmDescriptor& descriptor = *CkAlgorithmDescriptorOf(CkParamRc4);
  const CkAlgorithmHolder original = Encryptor(CkParamRc4, nullptr, FromHex("0102030405"));
  uint8_t bytes[4] = {};
  uint32_t length = 0;
  CkBytes encoding;
  // Four bytes are used up before the state is saved, so that resuming from the start of the
  // keystream would show.
  ASSERT_EQ(CkEncryptAdd(original.Get(), bytes, &length, 4, bytes, 4, nullptr, nullptr), 0);
  ASSERT_EQ(descriptor.encode(original.Get(), &encoding), 0);
  ASSERT_EQ(encoding.length, 1312u);
  EXPECT_EQ(ToHex(encoding.First(8)), "2a864886f70d0304");

  // Decodes into a new object that never had a key and returns what four zero bytes become.
  // Encrypt is also called after a refused decode, to show that the object is left as not begun.
  const auto resume = [&](const CkBytes* state, int expected) {
    CkAlgorithmHolder resumed;
    EXPECT_EQ(CkAlgorithmCreate(resumed.Put()), 0);
    EXPECT_EQ(descriptor.decode(resumed.Get(), nullptr, state, kCkEncryptMethods), expected);
    return Encrypt(resumed.Get(), Bytes(4));
  };
  // These are bytes five to eight of the keystream, directly after the four used above.
  EXPECT_EQ(ToHex(resume(&encoding, 0).output), "f03dc027");
  EXPECT_EQ(resume(nullptr, kOutOfRange).status, kNotBegun);
  // The tag, the keyed flag, i, j, and the first and last entry of the permutation.
  for (const size_t offset : {0, 9, 273, 277, 281, 1301}) {
    // A fresh copy for each offset, so that exactly one byte is wrong at a time.
    Bytes broken(encoding.begin(), encoding.end());
    broken[offset] = 1;
    const CkBytes state = CkBytesOf(broken);
    EXPECT_EQ(resume(&state, kOutOfRange).status, kNotBegun) << offset;
  }

  ExpectSurvivesFailedAllocations([&] {
    CkAlgorithmHolder resumed;
    if (int status = CkAlgorithmCreate(resumed.Put())) return status;
    return descriptor.decode(resumed.Get(), nullptr, &encoding, kCkEncryptMethods);
  });
}

TEST(Ciphers, RefuseBadParametersAndKeys) {
  // The limit of 1024 bits goes with the longest key accepted below, 128 bytes.
  const CkRc2Params rc2None = {0, kZeroIv}, rc2Most = {1024, kZeroIv}, rc2Beyond = {1025, kZeroIv};
  const CkRc5Params rc5Most = {16, 255, 32, kZeroIv}, rc5Rounds = {16, 256, 32, kZeroIv};
  const CkRc5Params rc5Version = {17, 12, 32, kZeroIv}, rc5Word = {16, 12, 64, kZeroIv};
  // Each row gives the key length and the first status that is not zero, from setting the
  // parameters or from the begin. RC5 takes an empty key and up to 255 bytes, RC4 from 1 to 256.
  // Triple DES refuses 16 bytes, since it needs all three keys.
  const std::tuple<CkParamType, const void*, size_t, int> cases[] = {
      {CkParamAesCbc, nullptr, 16, kOutOfRange},
      {CkParamAesCbc, kZeroIv, 0, kBadKeyLength},
      {CkParamAesCbc, kZeroIv, 12, kBadKeyLength},
      {CkParamAesCbc, kZeroIv, 17, kBadKeyLength},
      {CkParamAesCbc, kZeroIv, 28, kBadKeyLength},
      {CkParamAesCbc, kZeroIv, 33, kBadKeyLength},
      {CkParamRc2Cbc, &rc2Beyond, 8, kOutOfRange},
      {CkParamRc2Cbc, &rc2None, 8, kMissingParameter},
      {CkParamRc2Cbc, &rc2Most, 0, kMissingParameter},
      {CkParamRc2Cbc, &rc2Most, 128, 0},
      {CkParamRc2Cbc, &rc2Most, 129, kMissingParameter},
      {CkParamRc5Cbc, &rc5Rounds, 8, kParamsNotSupported},
      {CkParamRc5Cbc, &rc5Version, 8, kParamsNotSupported},
      {CkParamRc5CbcPad, &rc5Word, 8, kParamsNotSupported},
      {CkParamRc5Cbc, &rc5Most, 0, 0},
      {CkParamRc5Cbc, &rc5Most, 255, 0},
      {CkParamRc5Cbc, &rc5Most, 256, kMissingParameter},
      {CkParamRc4, nullptr, 0, kBadKeyLength},
      {CkParamRc4, nullptr, 256, 0},
      {CkParamRc4, nullptr, 257, kBadKeyLength},
      {CkParamDesEde3Cbc, kZeroIv, 16, kKeyDataNotSupported},
  };
  // The row is bound by reference and unpacked afterwards, because its number in the message is
  // its distance from the start of the table.
  for (const auto& row : cases) {
    const auto& [type, params, keyLength, expected] = row;
    CkAlgorithmHolder cipher;
    ASSERT_EQ(CkAlgorithmCreate(cipher.Put()), 0);
    int status = CkAlgorithmSetParams(cipher.Get(), type, params);
    if (status == 0)
      status = CkEncryptBegin(cipher.Get(), MakeByteKey(Bytes(keyLength)).Get(), kCkEncryptMethods, nullptr);
    EXPECT_EQ(status, expected) << "row " << &row - cases;
  }
}

TEST(Cbc, APartialBlockFailsAtEndAndTheNextMessageStartsAfresh) {
  const CkAlgorithmHolder encryptor = Encryptor(CkParamAesCbc, kIv.data());
  const Outcome cut = Encrypt(encryptor.Get(), First(kPlain, 20));
  EXPECT_EQ(cut.status, kBadLength);
  // The whole block was already given out before the end found four bytes left over.
  EXPECT_EQ(cut.output, First(kCipher, 16));
  // A failed end has to drop those bytes and go back to the IV, or this output would differ from
  // the first block on.
  EXPECT_EQ(Encrypt(encryptor.Get(), kPlain).output, kCipher);

  const CkAlgorithmHolder decryptor = Decryptor(CkParamAesCbc, kIv.data());
  EXPECT_EQ(Decrypt(decryptor.Get(), First(kCipher, 20)).status, kBadLength);
  EXPECT_EQ(Decrypt(decryptor.Get(), kCipher).output, kPlain);
}

TEST(Cbc, ARefusedUpdateConsumesNothing) {
  const CkAlgorithmHolder encryptor = Encryptor(CkParamAesCbcPad, kIv.data());
  const CkAlgorithmHolder decryptor = Decryptor(CkParamAesCbcPad, kIv.data());
  uint8_t out[48];
  uint32_t length = 0;
  // Five bytes are held without any output, so a room of 0 is enough.
  ASSERT_EQ(CkEncryptAdd(encryptor.Get(), out, &length, 0, kPlain.data(), 5, nullptr, nullptr), 0);
  // 5 + 30 bytes make two whole blocks, one byte more than the room allows, and the length reports
  // the 32 that are needed.
  EXPECT_EQ(CkEncryptAdd(encryptor.Get(), out, &length, 31, &kPlain[5], 30, nullptr, nullptr), kOutputTooSmall);
  EXPECT_EQ(length, 32u);
  // With the five bytes that are held, this length wraps in 32 bits.
  EXPECT_EQ(CkEncryptAdd(encryptor.Get(), out, &length, UINT32_MAX, &kPlain[5], UINT32_MAX, nullptr, nullptr),
            kOutputTooSmall);
  // The five held bytes would grow to a padded block of 16.
  EXPECT_EQ(CkEncryptEnd(encryptor.Get(), out, &length, 15, nullptr, nullptr), kOutputTooSmall);
  // The remaining 43 bytes complete the message. Had a refused call kept its input or dropped the
  // held bytes, the result would not match.
  const Bytes cipher = Encrypt(encryptor.Get(), {kPlain.begin() + 5, kPlain.end()}).output;
  ASSERT_EQ(cipher.size(), 64u);
  EXPECT_EQ(First(cipher, 48), kCipher);

  // The decryptor keeps the last block back for its padding, so 64 bytes give 48, one more than
  // the room. In this direction the refused call leaves a length of 0.
  EXPECT_EQ(CkDecryptAdd(decryptor.Get(), out, &length, 47, cipher.data(), 64, nullptr, nullptr), kOutputTooSmall);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(Decrypt(decryptor.Get(), cipher).output, kPlain);
}

TEST(Cbc, WorksInPlace) {
  Bytes data = kPlain;
  uint32_t length = 0;
  EXPECT_EQ(CkEncryptAdd(Encryptor(CkParamAesCbc, kIv.data()).Get(), data.data(), &length, 48, data.data(), 48, nullptr,
                         nullptr),
            0);
  EXPECT_EQ(data, kCipher);
  // Each ciphertext block is needed to chain the next one, so in place it has to be saved before
  // plaintext overwrites it.
  EXPECT_EQ(CkDecryptAdd(Decryptor(CkParamAesCbc, kIv.data()).Get(), data.data(), &length, 48, data.data(), 48, nullptr,
                         nullptr),
            0);
  EXPECT_EQ(data, kPlain);
}

// The public types use only some of the modes, so this drives the method table itself.
TEST(Cbc, HoldsBackWhatTheModeSays) {
  const auto& table = *static_cast<const CkCipherMethodTable*>(kCkAesCbcMethods[0].table);
  const CkBytes key = CkBytesOf(kKey);
  // Pairs a mode with the bytes it keeps back until the final: none, one block, two blocks, and
  // again one block.
  const std::pair<uint32_t, uint32_t> heldInMode[] = {{0, 0}, {1, 16}, {2, 32}, {3, 16}};
  // Raw storage for the method's context, made of 64-bit words for alignment.
  std::vector<uint64_t> context(360 / 8);
  Bytes out(48);
  uint32_t length = 0;
  for (const auto& [mode, held] : heldInMode) {
    ASSERT_EQ(table.init(context.data(), {&key, kIv.data(), mode}), 0);
    // All in one call, less than a block, and one and a half blocks; each divides 48 evenly. The
    // context is not initialised between them, so every final has to restore the IV.
    for (const uint32_t piece : {48, 3, 24}) {
      uint32_t done = 0;
      // Input and output advance separately, since an update may give out less than it takes in.
      for (uint32_t at = 0; at < 48; at += piece, done += length) {
        ASSERT_EQ(table.update(context.data(), {out.data() + done, &length, 48 - done}, {&kCipher[at], piece}, nullptr),
                  0);
      }
      ASSERT_EQ(done, 48 - held);
      // The room is exactly what is held, so a final that asks for more fails.
      EXPECT_EQ(table.final(context.data(), {out.data() + done, &length, held}), 0);
      EXPECT_EQ(length, held);
      // The output is cleared for the next pass, so that old plaintext cannot hide a missing
      // write.
      EXPECT_EQ(std::exchange(out, Bytes(48)), kPlain);
    }
  }

  // The context is still in mode 3 from the last round, so one block is held when the final with
  // room for 15 is refused.
  ASSERT_EQ(table.update(context.data(), {out.data(), &length, 48}, CkBytesOf(kCipher), nullptr), 0);
  EXPECT_EQ(table.final(context.data(), {out.data(), &length, 15}), 10);
  EXPECT_EQ(table.final(context.data(), {out.data(), &length, 16}), 0);
  EXPECT_EQ(length, 0u) << "a refused final drops what was held";

  // The init accepts an unknown mode, and only the update refuses it, even without input.
  ASSERT_EQ(table.init(context.data(), {&key, kIv.data(), 4}), 0);
  EXPECT_EQ(table.update(context.data(), {out.data(), &length, 48}, {}, nullptr), 11);
  const auto& narrow = *static_cast<const CkCipherMethodTable*>(kCkRc5CbcMethods[0].table);
  ASSERT_EQ(narrow.init(context.data(), {&key, &kRc5, 3}), 0);
  EXPECT_EQ(narrow.update(context.data(), {out.data(), &length, 48}, {}, nullptr), 11);

  // Sizes are rounded up to whole blocks, so 17 needs 32. UINT32_MAX - 14 is 2^32 - 15, which
  // would round up to 2^32 and no longer fit.
  EXPECT_EQ(table.outputSize(context.data(), &length, 17), 0);
  EXPECT_EQ(length, 32u);
  EXPECT_EQ(table.outputSize(context.data(), &length, UINT32_MAX - 14), 10);
}

// The engine's own calls, as a cipher's method table makes them, at both widths.
TEST(Cbc, TheEngineCallsChainHoldBackAndRestart) {
  CkAesKey aes;
  ASSERT_EQ(CkAesExpandKey(aes, CkBytesOf(kKey), CkAesSchedule::Decryption), 0);
  CkCbc16Context wide;
  Bytes out(48);
  uint32_t length = 0;
  const auto decrypt = [&](uint32_t from, uint32_t count) {
    return CkCbc16Decrypt<CkAesKey>(wide, aes, aes.decrypt, out.data(), &length, 48, &kCipher[from], count);
  };
  // Of the three blocks one comes out and two are held, so the final writes 32 bytes behind the
  // first 16.
  CkCbc16Init(wide, kIv.data(), CkHoldBack::kLastTwoBlocks);
  ASSERT_EQ(decrypt(0, 48), 0);
  EXPECT_EQ(length, 16u);
  ASSERT_EQ(CkCbc16DecryptFinal<CkAesKey>(wide, aes, aes.decrypt, &out[16], &length, 32), 0);
  EXPECT_EQ(length, 32u);
  EXPECT_EQ(out, kPlain);
  // A reset drops what is held and chains from the IV again.
  ASSERT_EQ(decrypt(0, 40), 0);
  CkCbc16Reset(wide);
  ASSERT_EQ(decrypt(0, 48), 0);
  EXPECT_EQ(First(out, 16), First(kPlain, 16));

  // FIPS 81, table C1: single DES is triple DES with three equal keys.
  const Bytes des = FromHex("0123456789abcdef");
  CkDesEde3Key schedules;
  CkDesExpandKey(schedules[0], des.data());
  // The middle step runs backwards. With equal keys it undoes the first, and the third alone
  // remains.
  CkDesExpandKeyDecrypt(schedules[1], des.data());
  CkDesExpandKey(schedules[2], des.data());
  const Bytes plain = FromText("Now is the time for all ");
  Bytes cipher(24);
  CkCbc8Context narrow;
  const auto encrypt = [&](uint32_t from, uint32_t count) {
    // Output so far is whole blocks only: after 13 bytes it stands at 8, which is where the next
    // call writes, with room for 16.
    return CkCbc8Encrypt<CkDesEde3Key>(narrow, schedules, CkDesEde3Block, &cipher[from / 8 * 8], &length,
                                       24 - from / 8 * 8, &plain[from], count);
  };
  // The IV is a temporary, so the context has to keep a copy of its own for the calls that follow.
  CkCbc8Init(narrow, FromHex("1234567890abcdef").data(), CkHoldBack::kNothing);
  ASSERT_EQ(encrypt(0, 13), 0);
  EXPECT_EQ(length, 8u);
  ASSERT_EQ(encrypt(13, 11), 0);
  EXPECT_EQ(length, 16u);
  // The two pieces, 13 and 11 bytes, add up to three whole blocks, so nothing is left over to fail
  // on.
  EXPECT_EQ(CkCbc8EncryptFinal(narrow), 0);
  EXPECT_EQ(ToHex(cipher), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
  CkCbc8Init(narrow, kZeroIv, CkHoldBack::kLastWideBlock);
  EXPECT_EQ(CkCbc8Decrypt<CkDesEde3Key>(narrow, schedules, CkDesEde3Block, out.data(), &length, 48, cipher.data(), 8),
            11)
      << "the narrow engine has no mode 3";
}

// Joins a padding type to its twin without padding. The twin shows padding as plain bytes after
// decryption, and lets a test encrypt a last block of its own choosing.
struct Padding {
  CkParamType padded;
  CkParamType unpadded;
  const void* params;
  uint8_t block;
};

const Padding kPaddings[] = {{CkParamAesCbcPad, CkParamAesCbc, kZeroIv, 16},
                             {CkParamRc5CbcPad, CkParamRc5Cbc, &kRc5, 8}};

TEST(Padding, FillsEveryLengthAndComesOffAgain) {
  for (const auto& [padded, unpadded, params, block] : kPaddings) {
    // Both are used for all 34 lengths, so every message also checks that the one before was
    // closed properly.
    const CkAlgorithmHolder encryptor = Encryptor(padded, params), decryptor = Decryptor(padded, params);
    for (size_t length = 0; length <= 33; ++length) {
      const Bytes message = First(kPlain, length);
      // The count runs from 1 to the block size and is never 0: for blocks of 16, a length of 15
      // gets 1 byte and a length of 16 gets 16 more.
      const uint8_t count = block - length % block;
      const Bytes cipher = Encrypt(encryptor.Get(), message, {5}).output;
      EXPECT_EQ(ToHex(Decrypt(Decryptor(unpadded, params).Get(), cipher).output),
                ToHex(message) + ToHex(Bytes(count, count)));
      const Outcome decrypted = Decrypt(decryptor.Get(), cipher, {5});
      EXPECT_EQ(decrypted.status, 0);
      EXPECT_EQ(decrypted.output, message);
    }
  }
}

TEST(Padding, FaultsAreToldApart) {
  for (const auto& [padded, unpadded, params, block] : kPaddings) {
    const CkAlgorithmHolder decryptor = Decryptor(padded, params), raw = Encryptor(unpadded, params);
    // An empty ciphertext is a fault too, since even an empty message has one block of padding.
    for (const size_t length : {0, block - 1, block + 1})
      EXPECT_EQ(Decrypt(decryptor.Get(), Bytes(length)).status, kBadLength);

    // The last byte gives the count, and all the bytes counted have to repeat it. The first two
    // blocks have counts of 0 and of one more than the block. The third is made to end in 3, 2, 3,
    // and the fourth is a full block of padding with a wrong first byte.
    std::vector<Bytes> lastBlocks = {Bytes(block, 0), Bytes(block, block + 1), Bytes(block, 3), Bytes(block, block)};
    lastBlocks[2][block - 2] = 2;
    lastBlocks[3][0] = 0;
    for (const Bytes& last : lastBlocks) {
      EXPECT_EQ(Decrypt(decryptor.Get(), Encrypt(raw.Get(), last).output).status, kBadData) << ToHex(last);
    }

    // A block of ones has one byte of padding and thus leaves block - 1 bytes of message.
    const Bytes cipher = Encrypt(raw.Get(), Bytes(block, 1)).output;
    Bytes out(block - 2);
    uint32_t length = 0;
    // The only block is held back, so no output buffer is needed yet.
    ASSERT_EQ(CkDecryptAdd(decryptor.Get(), nullptr, &length, 0, cipher.data(), block, nullptr, nullptr), 0);
    // The room is one byte short, and the length reports what the message needs.
    EXPECT_EQ(CkDecryptEnd(decryptor.Get(), out.data(), &length, out.size(), nullptr, nullptr), kOutputTooSmall);
    EXPECT_EQ(length, block - 1u);
  }
}

TEST(IvUpdate, TakesEffectAtTheNextEndOrBeginAndReadsBack) {
  const CkAlgorithmHolder cipher = Encryptor(CkParamAesCbcPad, kZeroIv);
  const Bytes underZeroIv = Encrypt(cipher.Get(), kPlain).output;
  // The update has to match the block size: an 8-byte IV is refused for AES, and a 16-byte one for
  // RC5 below.
  EXPECT_EQ(CkAlgorithmSetParams(cipher.Get(), CkParamIvUpdate8, kIv.data()), kNotBound);
  ASSERT_EQ(CkAlgorithmSetParams(cipher.Get(), CkParamIvUpdate16, kIv.data()), 0);
  // This message still runs under the old IV, because the cipher had already prepared for it. Its
  // end brings in the new one.
  EXPECT_EQ(Encrypt(cipher.Get(), kPlain).output, underZeroIv);
  EXPECT_EQ(First(Encrypt(cipher.Get(), kPlain).output, 48), kCipher);
  const void* value = nullptr;
  ASSERT_EQ(CkAlgorithmGetParams(&value, cipher.Get(), CkParamAesCbcPad), 0);
  EXPECT_EQ(CkMemCompare(value, kIv.data(), 16), 0);

  const Bytes key = FromHex("0102030405060708"), iv = key;
  const CkAlgorithmHolder rc5 = MakeAlgorithm(CkParamRc5Cbc, &kRc5);
  EXPECT_EQ(CkAlgorithmSetParams(rc5.Get(), CkParamIvUpdate16, kIv.data()), kNotBound);
  // Set before the begin, the new IV already applies to the first message and replaces the zeros
  // from kRc5.
  ASSERT_EQ(CkAlgorithmSetParams(rc5.Get(), CkParamIvUpdate8, iv.data()), 0);
  ASSERT_EQ(CkDecryptBegin(rc5.Get(), MakeByteKey(key).Get(), kCkDecryptMethods, nullptr), 0);
  EXPECT_EQ(ToHex(Decrypt(rc5.Get(), FromHex("921f12485373b4f7")).output), "1020304050607080");
  ASSERT_EQ(CkAlgorithmGetParams(&value, rc5.Get(), CkParamRc5Cbc), 0);
  // The record read back carries the new IV, not the one it was bound with.
  EXPECT_EQ(ToHex({static_cast<const CkRc5Params*>(value)->iv, 8}), ToHex(iv));
}

TEST(Ciphers, SurviveFailedAllocationsAndWipeTheirKeys) {
  const CkRc2Params rc2 = {64, kIv.data()};
  const std::pair<CkParamType, const void*> ciphers[] = {{CkParamAesCbcPad, kIv.data()},
                                                         {CkParamDesEde3Cbc, kIv.data()},
                                                         {CkParamRc2Cbc, &rc2},
                                                         {CkParamRc5CbcPad, &kRc5},
                                                         {CkParamRc4, nullptr}};
  for (const auto& binding : ciphers) {
    ExpectSurvivesFailedAllocations([&] {
      CkAlgorithmHolder cipher;
      CkKeyHolder key;
      if (int status = CkKeyCreate(key.Put())) return status;
      // A key of 24 bytes suits every cipher in the list, including triple DES, which accepts no
      // shorter one; its bytes are simply the start of the plaintext.
      if (int status = CkKeySetData(key.Get(), CkKeyFixed24, kPlain.data())) return status;
      if (int status = CkAlgorithmCreate(cipher.Put())) return status;
      if (int status = CkAlgorithmSetParams(cipher.Get(), binding.first, binding.second)) return status;
      if (int status = CkEncryptBegin(cipher.Get(), key.Get(), kCkEncryptMethods, nullptr)) return status;
      // 48 bytes are whole blocks at both sizes, so the types without padding end without a fault.
      return Encrypt(cipher.Get(), kPlain).status;
    });
  }
}

}  // namespace
}  // namespace Testing
