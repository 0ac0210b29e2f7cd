// The files in keys/ come from `openssl genpkey`, through `openssl pkcs8 -topk8` and `openssl pkey -pubout`.

#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/asn1/key_info.h"
#include "crypto/toolkit/asn1/rsa_keys.h"

namespace {

using namespace Testing;

// The name includes the part of the key, as in "rsa1024.private"; only the directory and the
// extension are added here.
Bytes KeyFile(const std::string& name) { return FromFile(FW_TEST_SOURCE_DIR "/keys/" + name + ".der"); }

// The first status other than zero is returned, so a failed create never reaches CkKeySetData. The
// caller's holder receives the key, and bytes only views the encoding, which has to stay alive
// during the call.
int Load(CkKeyHolder& key, CkParamType format, const Bytes& encoding) {
  const CkBytes bytes = CkBytesOf(encoding);
  const int status = CkKeyCreate(key.Put());
  return status ? status : CkKeySetData(key.Get(), format, &bytes);
}

// A '!' cannot occur in hexadecimal, so an expected status can never equal an encoding.
std::string Failed(int status) { return "!" + std::to_string(status); }

// Loads the key in one format and asks for it in another: the encoding in hexadecimal, or the status after a '!'.
std::string Converted(CkParamType from, const Bytes& encoding, CkParamType to) {
  CkKeyHolder key;
  const void* value = nullptr;
  int status = Load(key, from, encoding);
  if (status == 0) status = CkKeyGetData(&value, key.Get(), to);
  // The value was obtained from the key, so the text is made here, while the holder is still
  // alive.
  return status ? Failed(status) : ToHex(*static_cast<const CkBytes*>(value));
}

// An element with a short length, in hexadecimal.
std::string Element(const std::string& identifier, const std::string& content) {
  // The round trip through bytes drops the spaces that callers put between elements, so results
  // can be compared with ToHex output. The length is one octet, and DER's short form ends at 127,
  // so content has to stay below 128 octets. Element("04", "01 02") gives "04020102".
  const Bytes bytes = FromHex(content);
  return identifier + ToHex(Bytes{static_cast<uint8_t>(bytes.size())}) + ToHex(bytes);
}

const std::string kRsaAlgorithm = "300d06092a864886f70d0101010500";
// A toy key: 143 = 11 * 13, the exponents 7 and 103 (7 * 103 = 6 * 120 + 1), both primes, 103 mod
// 10 = 3, 103 mod 12 = 7, and 6, the inverse of 13 modulo 11. The modulus has a zero octet in
// front because its top bit is set.
const std::string kNumbers = "0202008f 020107 020167 02010b 02010d 020103 020107 020106";

std::string PrivateKeyInfo(const std::string& fields, const std::string& algorithm = kRsaAlgorithm,
                           const std::string& attributes = "") {
  // Attributes come after the octet string but inside the outer sequence, whose length therefore
  // counts them.
  return Element("30", "020100" + algorithm + Element("04", Element("30", fields)) + attributes);
}

std::string PublicKeyInfo(const std::string& algorithm, const std::string& unusedBits = "00") {
  // A bit string starts with its count of unused bits, so any value but "00" claims that the key
  // does not end on an octet.
  return Element("30", algorithm + Element("03", unusedBits + Element("30", "0202008f 020107")));
}

TEST(RsaKeys, KeysOfAnotherToolEncodeBackToTheSameDer) {
  for (const std::string name : {"rsa1024", "rsa2048", "rsa4096", "rsa1024-three-primes"}) {
    const Bytes privateKey = KeyFile(name + ".private");
    const Bytes publicKey = KeyFile(name + ".public");
    EXPECT_EQ(Converted(CkKeyRsaPrivateBer, privateKey, CkKeyRsaPrivateBer), ToHex(privateKey)) << name;
    EXPECT_EQ(Converted(CkKeyRsaPrivateBer, privateKey, CkKeyRsaPublicBer), ToHex(publicKey)) << name;
    EXPECT_EQ(Converted(CkKeyRsaPublicBer, publicKey, CkKeyRsaPublicBer), ToHex(publicKey)) << name;
  }
  // The two-prime record has no place for a third prime, so this form is refused rather than cut
  // short.
  EXPECT_EQ(Converted(CkKeyRsaPrivateBer, KeyFile("rsa1024-three-primes.private"), CkKeyRsaPrivate),
            Failed(kWrongKeyForm));
  EXPECT_EQ(Converted(CkKeyRsaPublicBer, KeyFile("rsa1024.public"), CkKeyRsaPrivateBer), Failed(kWrongKeyForm));
}

TEST(RsaKeys, RecordsHoldEachNumberInItsPlaceWithoutLeadingZeros) {
  const uint8_t n[] = {0, 0, 143}, e[] = {7}, d[] = {103}, p[] = {11}, q[] = {0, 13}, dp[] = {3}, qInverse[] = {6};
  // The array e appears twice because 103 mod 12 is 7, the same number as the public exponent.
  const CkRsaPrivateKey given = {CkBytesOf(n), CkBytesOf(e),  CkBytesOf(d), CkBytesOf(p),
                                 CkBytesOf(q), CkBytesOf(dp), CkBytesOf(e), CkBytesOf(qInverse)};
  const CkKeyHolder key = MakeKey(CkKeyRsaPrivate, &given);
  const void* value = nullptr;
  ASSERT_EQ(CkKeyGetData(&value, key.Get(), CkKeyRsaPrivateBer), 0);
  EXPECT_EQ(ToHex(*static_cast<const CkBytes*>(value)), PrivateKeyInfo("020100" + kNumbers));

  ASSERT_EQ(CkKeyGetData(&value, key.Get(), CkKeyRsaPrivate), 0);
  // The binding names the members in order of declaration, so a member moved within the record
  // shows up as a changed order of numbers below.
  const auto& [modulus, publicExponent, privateExponent, prime1, prime2, exponent1, exponent2, coefficient] =
      *static_cast<const CkRsaPrivateKey*>(value);
  std::string numbers;
  for (CkBytes number : {modulus, publicExponent, privateExponent, prime1, prime2, exponent1, exponent2, coefficient}) {
    numbers += ToHex(number) + " ";
  }
  EXPECT_EQ(numbers, "8f 07 67 0b 0d 03 07 06 ");
}

TEST(RsaKeys, VariantsAreNormalisedAndFaultsGetTheirStatus) {
  const std::string otherAlgorithm = "300d06092a864886f70d0101070500";
  const std::string privateKey = PrivateKeyInfo("020100" + kNumbers);
  // Each further prime is a sequence of three numbers, and version 1 announces that such primes
  // follow.
  const std::string fourPrimes =
      PrivateKeyInfo("020101" + kNumbers + Element("30", "3009 020111 020112 020113  3009 020121 020122 020123"));
  // Version 1 without further primes comes back as version 0, and both the attributes and the
  // octets after the key are dropped. In the rows with a broken prime list, 3005 claims five
  // octets where none remain, 3085 announces a length of five octets, and 3000 is a prime without
  // numbers. The last row loses one octet.
  const std::pair<std::string, std::string> privateCases[] = {
      {PrivateKeyInfo("020101" + kNumbers), privateKey},
      {PrivateKeyInfo("020100" + kNumbers, kRsaAlgorithm, "a003 ffffff") + "eeee", privateKey},
      {fourPrimes, fourPrimes},
      {PrivateKeyInfo("020102" + kNumbers), Failed(kBadData)},
      {PrivateKeyInfo("020100 0202008f"), Failed(kBadData)},
      {PrivateKeyInfo("020100" + kNumbers, otherAlgorithm), Failed(kKeyDataNotSupported)},
      {PrivateKeyInfo("020101" + kNumbers + "3002 3005"), "!6"},
      {PrivateKeyInfo("020101" + kNumbers + "3002 3085"), "!5"},
      {PrivateKeyInfo("020101" + kNumbers + "3002 3000"), Failed(kBadData)},
      {privateKey.substr(0, privateKey.size() - 2), Failed(kBadLength)},
  };
  for (const auto& [input, expected] : privateCases) {
    EXPECT_EQ(Converted(CkKeyRsaPrivateBer, FromHex(input), CkKeyRsaPrivateBer), expected) << input;
  }

  // An algorithm with another identifier and no parameters is accepted too, and is written back as
  // kRsaAlgorithm.
  const std::pair<std::string, std::string> publicCases[] = {
      {PublicKeyInfo("3006 060455080101"), PublicKeyInfo(kRsaAlgorithm)},
      {PublicKeyInfo(otherAlgorithm), Failed(kKeyDataNotSupported)},
      {PublicKeyInfo(kRsaAlgorithm, "01"), Failed(kBadData)},
      {privateKey, Failed(kBadData)},
      {"", Failed(kBadLength)},
  };
  for (const auto& [input, expected] : publicCases) {
    EXPECT_EQ(Converted(CkKeyRsaPublicBer, FromHex(input), CkKeyRsaPublicBer), expected) << input;
  }
}

TEST(RsaKeys, FailedAllocationsLeakNothingAndLeaveNothingUnwiped) {
  const Bytes encoding = KeyFile("rsa1024-three-primes.private");
  ExpectSurvivesFailedAllocations([&] {
    // The holder lives inside the lambda, so each run releases its key before the lambda returns.
    CkKeyHolder key;
    const void* value = nullptr;
    int status = Load(key, CkKeyRsaPrivateBer, encoding);
    if (status == 0) status = CkKeyGetData(&value, key.Get(), CkKeyRsaPrivateBer);
    return status ? status : CkKeyGetData(&value, key.Get(), CkKeyRsaPublicBer);
  });
}

TEST(EcPrivateKey, HasItsPublicKeyOnlyWhenGiven) {
  // The second input adds a tagged bit string holding 0433. Both have to encode back unchanged, so
  // an absent public key must not turn into an empty element.
  for (const std::string hex : {"300702010104021122", "300e02010104021122a1050303000433"}) {
    const Bytes input = FromHex(hex);
    CkEcPrivateKey key;
    CkBuffer output;
    ASSERT_EQ(CkDecodeEcPrivateKey(CkBytesOf(input), key), 0);
    EXPECT_EQ(ToHex(key.privateKey), "1122");
    ASSERT_EQ(CkEncodeEcPrivateKey(key, output), 0);
    EXPECT_EQ(ToHex(CkBytesOf(output)), hex);
  }
  CkEcPrivateKey key;
  // The bit string here claims one unused bit, which no whole-octet key can have.
  EXPECT_EQ(CkDecodeEcPrivateKey(CkBytesOf(FromHex("300e02010104021122a1050303010432")), key), kBadData);
}

}  // namespace
