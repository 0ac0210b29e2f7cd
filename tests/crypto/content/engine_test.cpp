#include <functional>

#include <gmock/gmock.h>

#include "crypto/content/operations.h"
#include "crypto/support/allocation_watch.h"
#include "crypto/toolkit/asn1/rsa_keys.h"
#include "crypto/toolkit/rsa/schemes.h"
#include "crypto/wrappers/cipher.h"
#include "crypto/wrappers/rfc1113.h"
#include "crypto/wrappers/secret_splitter.h"
#include "standin/keys/development_keys.h"

namespace Testing {
namespace {

using namespace std::string_literals;
using testing::AnyOf;
using testing::StartsWith;
namespace Deployment = SCE::Deployment;

const std::string kText = "Seventeen\0letters"s;

Parts CatalogShares() { return PublicShares(Deployment::kCatalogShares); }
Parts PrivateKeyWhole() { return {{21, std::string(StandIn::kCatalogPrivateKey)}}; }
Parts AesSecrets() { return {{1, "an IV of 16 byte"}, {2, "the key"}}; }

Parts PrivateShares() {
  Parts parts;
  for (const Crypto::Buffer& share : Crypto::secretSplitter().Split(3, BytesOf(PrivateKeyWhole()[21]))) {
    parts.emplace(6 + parts.size(), TextOf(share.View()));
  }
  return parts;
}

std::string Base64(const std::string& bytes) { return Forward(Property(0xCACAFE01), bytes); }

std::string AesBody(const std::string& key, const std::string& iv) {
  return Forward(Property(0xCACAFE40, {{1, iv}, {2, key}}), kText);
}

// A header is its id's text form with version 1, as `base64` gives it.
TEST(Engine, EveryReversibleAlgorithmRoundTripsInItsLayout) {
  const Parts publicKey = CatalogShares();
  const Parts privateKey = PrivateShares();
  const Parts aes = AesSecrets();
  const struct {
    unsigned id;
    const Parts& forward;
    const Parts& inverse;
    size_t length;
    std::string header = "";
    bool readable = false;
  } kCases[] = {
      {0xCACAFE40, aes, aes, 32},
      {0xCACAFE60, publicKey, privateKey, 128},
      {0xCACAFE80, privateKey, publicKey, 172 + 44},
      {0xCABEEF01, privateKey, publicKey, 8 + 172 + 24, "AQAB777K", true},
      {0xCABEEF02, publicKey, privateKey, 8 + 172 + 24, "AQAC777K", true},
      {0xCABEEF03, publicKey, privateKey, 8 + 172 + 172, "AQAD777K"},
      {0xCABEEF04, privateKey, publicKey, 8 + 172 + 172, "AQAE777K"},
      {0xCABEEF05, privateKey, publicKey, 172},
      {0xCABEEF20, aes, aes, 8 + 44 + 24, "AQAg777K", true},
      {0xCABEEF21, aes, aes, 8 + 44 + 44, "AQAh777K"},
      {0xCABEEF22, aes, aes, 8 + 44 + 24, "AQAi777K", true},
      {0xCABEEF23, aes, aes, 8 + 44 + 44, "AQAj777K"},
      {0xCABEEF40, publicKey, privateKey, 8 + 172 + 44, "AQBA777K"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << test.id);
    const std::string content = Forward(Property(test.id, test.forward), kText);
    EXPECT_EQ(content.size(), test.length);
    EXPECT_THAT(content, StartsWith(test.header));
    EXPECT_EQ(content.ends_with("U2V2ZW50ZWVuAGxldHRlcnM="), test.readable);
    EXPECT_EQ(Inverse(Property(test.id, test.inverse), content), kText);
    EXPECT_EQ(Inverse(Property(test.id), content), "!-7005");
    EXPECT_EQ(Forward(Property(test.id), kText), "!-7005");
    if (test.header.empty()) continue;
    EXPECT_EQ(Inverse(Property(1, test.inverse), content), kText);
    EXPECT_EQ(Inverse(Property(test.id, test.inverse, 2), content), "!-7013");
  }
}

TEST(Engine, ProductFilesOpenWithTheirOwnSharesAndASetServesOnce) {
  const std::string catalog = StandIn::EncipherCatalog("catalogue");
  const std::string flavor = StandIn::EncipherInstalledFlavor("flavor");
  EXPECT_EQ(Inverse(Property(0xCACAFE80, PublicShares(Deployment::kInstalledFlavorShares)), flavor), "flavor");
  EXPECT_EQ(Inverse(Property(0xCACAFE80, CatalogShares()), flavor), "!-7009");
  EXPECT_NE(StandIn::EncipherCatalog("catalogue").substr(172), catalog.substr(172)) << "each gets a key of its own";

  Property property(0xCACAFE80, CatalogShares());
  char* text = nullptr;
  ASSERT_EQ(Engine().Decrypt(property, catalog.data(), catalog.size(), &text, nullptr), 7000);
  const SCE::Block<char> block(text);
  EXPECT_EQ(Engine().Decrypt(property, catalog.data(), catalog.size(), &text, nullptr), -7005);
  EXPECT_EQ(text, block.get());
  EXPECT_STREQ(text, "catalogue");
}

TEST(Engine, DamagedContentNeverYieldsOtherText) {
  const std::string text = "a text that takes three blocks of the cipher";
  const std::string content = StandIn::EncipherCatalog(text);
  const auto open = [](const std::string& damaged) { return Inverse(Property(0xCACAFE80, CatalogShares()), damaged); };
  for (size_t i = 0; i < content.size(); ++i) {
    std::string changed = content;
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    // The low bits of the character before a '=' carry nothing.
    const std::string harmless = content[i + 1] == '=' ? text : "!-7014";
    EXPECT_THAT(open(changed), AnyOf("!-7009", "!-7014", harmless)) << i;
    EXPECT_THAT(open(content.substr(0, i)),
                testing::Conditional(i <= 172, "!-7016", AnyOf("!-7007", "!-7009", "!-7014")))
        << i;
  }
  EXPECT_EQ(open("*" + content.substr(1)), "!-7007");
  EXPECT_EQ(open(content.substr(0, 172) + StandIn::EncipherCatalog("x").substr(172) + "*"), "!-7007");

  std::string readable = Forward(Property(0xCABEEF20, AesSecrets()), "pay 100");
  readable.replace(52, std::string::npos, Base64("pay 900"));
  EXPECT_EQ(Inverse(Property(0xCABEEF20, AesSecrets()), readable), "!-7014");
  EXPECT_EQ(Inverse(Property(0xCABEEF21, AesSecrets()), readable), "!-7013");
  EXPECT_EQ(Inverse(Property(0xCABEEF20, AesSecrets()), readable.substr(0, 8)), "!-7016");
  EXPECT_EQ(Inverse(Property(0xCABEEF20, AesSecrets()), "AQ==    " + readable.substr(8)), "!-7013");
}

TEST(Engine, AKeyBlockMustHoldDigestKeyAndIv) {
  for (const auto& [size, expected] : {std::pair{20, "!-7016"}, {36, "!-7016"}, {51, "!-7016"}, {52, "!-7009"}}) {
    const std::string block = Forward(Property(0xCACAFE60, CatalogShares()), std::string(size, 'k'));
    const std::string content = "AQBA777K" + Base64(block) + Base64("no whole block");
    EXPECT_EQ(Inverse(Property(0xCABEEF40, PrivateKeyWhole()), content), expected) << size;
  }

  const std::string key(16, 'k');
  const std::string iv(16, 'i');
  const std::string block =
      Forward(Property(0xCACAFE60, CatalogShares()), Forward(Property(0xCACAFE20), kText) + key + iv);
  const std::string content = "AQBA777K" + Base64(block) + Base64(AesBody(key, iv));
  EXPECT_EQ(Inverse(Property(0xCABEEF40, PrivateKeyWhole()), content), kText);
}

TEST(Engine, AnRsaBodyMustFitOneBlock) {
  const auto encipher = [](unsigned id, size_t length) {
    return Forward(Property(id, CatalogShares()), std::string(length, 'x'));
  };
  EXPECT_EQ(encipher(0xCACAFE60, 86).size(), 128u);
  EXPECT_EQ(encipher(0xCACAFE60, 87), "!-7017");
  EXPECT_EQ(encipher(0xCACAFE61, 118), "!-7017");

  // This id has no inverse side in the engine.
  const Crypto::Key key(CkKeyRsaPrivateBer, *Crypto::Decode(Crypto::Buffer(BytesOf(PrivateKeyWhole()[21]))));
  const auto plain =
      Crypto::Decrypt(CkParamRsaPkcs1Private, nullptr, key).Run(Crypto::Buffer(BytesOf(encipher(0xCACAFE61, 117))));
  ASSERT_TRUE(plain);
  EXPECT_EQ(TextOf(plain->View()), std::string(117, 'x'));
}

TEST(Engine, KeysAndIvsAreFittedToTheCipher) {
  const std::string iv(16, 'i');
  const auto filled = [](size_t given, size_t length) {
    return std::string(given, 'k') + std::string(length - given, Deployment::kKeyFiller);
  };
  EXPECT_EQ(AesBody(filled(3, 3), iv), AesBody(filled(3, 16), iv));
  EXPECT_EQ(AesBody(filled(17, 17), iv), AesBody(filled(17, 24), iv));
  EXPECT_EQ(AesBody(filled(25, 25), iv), AesBody(filled(25, 32), iv));
  EXPECT_EQ(AesBody(filled(40, 40), iv), AesBody(filled(32, 32), iv));
  EXPECT_NE(AesBody(filled(16, 17), iv), AesBody(filled(16, 16), iv));
  EXPECT_EQ(AesBody("key", "short"), AesBody("key", "short" + std::string(11, Deployment::kIvFiller)));
  EXPECT_EQ(AesBody("key", iv + "more"), AesBody("key", iv));

  const std::string derived = Forward(Property(0xCACAFE20), "phrase" + TextOf(Deployment::kPassPhraseSalt)) +
                              TextOf(Deployment::kPassPhraseKeyTail);
  EXPECT_EQ(Forward(Property(0xCABEEF23, {{1, iv}, {2, "phrase"}}), kText).substr(52), Base64(AesBody(derived, iv)));

  EXPECT_EQ(Forward(Property(0xCACAFE40, {{1, iv}}), kText), "!-7005");
  EXPECT_EQ(Forward(Property(0xCACAFE40, {{2, "key"}}), kText), "!-7005");
  EXPECT_EQ(Forward(Property(0xCABEEF21), ""), "!-7005") << "told before the lack of a digest";
}

TEST(Engine, PartsThatBeginWithZeroArePresent) {
  // FIPS 197, C.2: under a zero IV the first block is that of the bare cipher.
  const std::string key = TextOf(FromHex("000102030405060708090a0b0c0d0e0f1011121314151617"));
  const std::string block = TextOf(FromHex("00112233445566778899aabbccddeeff"));
  EXPECT_THAT(Hex(Forward(Property(0xCACAFE40, {{1, std::string(16, '\0')}, {2, key}}), block)),
              StartsWith("dda97ca4864cdfe06eaf70a0ec0d7191"));

  // The Lagrange weights of shares 1, 2 and 3 are all 1, so a change to one share is undone by the same in another.
  Parts shares = CatalogShares();
  shares[4][0] ^= std::exchange(shares[3][0], 0);
  EXPECT_EQ(Inverse(Property(0xCACAFE80, shares), StandIn::EncipherCatalog("text")), "text");
}

TEST(Engine, AnUnusableKeyIsNoKey) {
  const std::string content = StandIn::EncipherCatalog("text");
  Parts uneven = CatalogShares();
  uneven[3].resize(10);
  Parts incomplete = CatalogShares();
  incomplete.erase(4);
  for (const Parts& parts : {uneven, incomplete, PrivateKeyWhole(), Parts{{21, "no key"}}}) {
    EXPECT_EQ(Inverse(Property(0xCACAFE80, parts), content), "!-7005");
  }
}

TEST(Engine, HashesAndEncodesWithoutKey) {
  const std::pair<unsigned, const char*> kDigests[] = {
      {0xCACAFE20, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {0xCACAFE21, "900150983cd24fb0d6963f7d28e17f72"},
      {0xCACAFE24, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}};
  for (const auto& [id, digest] : kDigests) EXPECT_EQ(Hex(Forward(Property(id), "abc")), digest);
  EXPECT_EQ(Forward(Property(0xCACAFE22), "abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_EQ(Forward(Property(0xCACAFE23), "abc"), "kAFQmDzST7DWlj99KOF/cg==");
  EXPECT_EQ(Forward(Property(0xCACAFE25), "abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_EQ(Forward(Property(0xCACAFE20), ""), "!-7004");

  EXPECT_EQ(Base64("a"), "YQ==");
  EXPECT_EQ(Inverse(Property(0xCACAFE02), "YW Jj\r\n"), "abc");
  EXPECT_EQ(Inverse(Property(0xCACAFE02), "YW*j"), "!-7006");
  EXPECT_EQ(Inverse(Property(0xCACAFE02), ""), "!-7006");
}

TEST(Engine, AnIdWithoutAnObjectOnThatSideIsRefused) {
  for (const unsigned id : {0xCACAFE01, 0xCACAFE20, 0xCACAFE26, 0xCACAFE61, 0xCACAFE99}) {
    EXPECT_EQ(Inverse(Property(id), "YWJj"), "!-7015") << id;
  }
  for (const unsigned id : {1u, 0xCACAFE02}) EXPECT_EQ(Forward(Property(id), "AQAh777K"), "!-7015") << id;
  for (const char* content : {"", "A", "AQAh", "AQAh77"}) EXPECT_EQ(Inverse(Property(1), content), "!-7015") << content;
}

TEST(Engine, ReadsAHeaderAsTextOrAsBytes) {
  for (const std::string& content : {"AgEh777Kmore"s, "\x02\x01\x21\xEF\xBE\xCA"s}) {
    Property property(1);
    unsigned version = 0;
    unsigned algorithm = 0;
    ASSERT_EQ(Engine().GetContentAlgorithm(property, content.data(), content.size(), &version, &algorithm), 7000);
    EXPECT_EQ(version, 0x0102u);
    EXPECT_EQ(algorithm, 0xCABEEF21);

    ASSERT_EQ(Engine().GetContentAlgorithm(property, nullptr, 0, &version, &algorithm), 7000);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(algorithm, 0xCABEEF21);
  }
}

TEST(Engine, AnEmptyResultIsAnEmptyText) {
  const std::string content = Forward(Property(0xCACAFE40, AesSecrets()), "");
  Property property(0xCACAFE40, AesSecrets());
  char* text = nullptr;
  ASSERT_EQ(Engine().Decrypt(property, content.data(), content.size(), &text, nullptr), 7000);
  EXPECT_STREQ(SCE::Block<char>(text).get(), "");
}

TEST(Engine, HashesAPasswordRecordOnceAndRefusesALongOne) {
  char record[64] = "c";
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Engine().HashPasswordRecord("ab", record), 7000);
    EXPECT_EQ(Hex({record, 21}), "06a9993e364706816aba3e25717850c26c9cd0d800");
  }
  std::string password(57, 'p');
  EXPECT_EQ(Engine().HashPasswordRecord("abc", password.data()), -7017);
  EXPECT_EQ(password, std::string(57, 'p'));
  EXPECT_EQ(Engine().HashPasswordRecord("ab", password.data()), 7000);
  EXPECT_EQ(password.substr(20), std::string(37, '\0'));
}

// Runs the operation undisturbed, and before that once for each of its allocations with that one failing.
void ExpectCleanOnEveryPath(const std::function<std::string()>& operation, const std::string& expected) {
  for (int failing = 0;; ++failing) {
    const AllocationWatch watch(failing);
    const std::string output = operation();
    ASSERT_EQ(watch.LiveBlocks(), 0u) << failing;
    ASSERT_EQ(watch.UnwipedBlocks(), 0) << failing;
    if (!watch.HasFailedOne()) {
      EXPECT_EQ(output, expected);
      return;
    }
    ASSERT_THAT(output, AnyOf(StartsWith("!-70"), expected)) << failing;
  }
}

TEST(Engine, NoPathLeaksABlockOrFreesItUnwiped) {
  const std::string content = StandIn::EncipherCatalog("text");
  ExpectCleanOnEveryPath([&] { return Inverse(Property(0xCACAFE80, CatalogShares()), content); }, "text");

  const std::string sealed = Forward(Property(0xCABEEF23, AesSecrets()), "text");
  ExpectCleanOnEveryPath([] { return Forward(Property(0xCABEEF23, AesSecrets()), "text"); }, sealed);
  const std::string forged = sealed.substr(0, 52) + Forward(Property(0xCABEEF23, AesSecrets()), "other").substr(52);
  ExpectCleanOnEveryPath([&] { return Inverse(Property(1, AesSecrets()), forged); }, "!-7014");

  const std::string signedText = Forward(Property(0xCABEEF05, PrivateKeyWhole()), "text");
  ExpectCleanOnEveryPath([] { return Forward(Property(0xCABEEF05, PrivateKeyWhole()), "text"); }, signedText);
}

}  // namespace
}  // namespace Testing
