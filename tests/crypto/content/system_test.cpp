// What needs Windows: files, PBKDF2 and the seed.
#include "platform/windows.h"

#include <bcrypt.h>

#include <cstring>

#include <gtest/gtest.h>

#include "crypto/content/operations.h"
#include "crypto/wrappers/key.h"
#include "crypto/wrappers/randgen.h"
#include "platform/handle.h"
#include "platform/lifetime.h"
#include "standin/keys/development_keys.h"
#include "support/files.h"

namespace {
bool systemRandomFails = false;
}

// The linker passes the engine's call through here.
extern "C" decltype(BCryptGenRandom) __real_BCryptGenRandom;
extern "C" NTSTATUS __wrap_BCryptGenRandom(BCRYPT_ALG_HANDLE provider, PUCHAR bytes, ULONG count, ULONG flags) {
  return systemRandomFails ? STATUS_NO_MEMORY : __real_BCryptGenRandom(provider, bytes, count, flags);
}

namespace Testing {
namespace {

class ContentFiles : public testing::Test {
 protected:
  // For the operations that take their property set by reference.
  Property& Aes(unsigned id = 0xCABEEF21) { return property_.emplace(id, Parts{{1, "iv"}, {2, "key"}}); }

  const std::filesystem::path folder_ = MakeScratchFolder();
  const std::string plain_ = (folder_ / "plain").string();
  const std::string sealed_ = (folder_ / "sealed").string();
  const std::string missing_ = (folder_ / "no folder" / "file").string();
  std::optional<Property> property_;
};

TEST_F(ContentFiles, EveryFormCarriesTheBytesUnchanged) {
  const std::string text = "two\r\nlines\n\x1A and more";
  const std::string content = Forward(std::move(Aes()), text);
  char* result = nullptr;

  ASSERT_EQ(Engine().DecryptToFile(Aes(), content.data(), content.size(), plain_.c_str(), nullptr), 7000);
  EXPECT_EQ(ReadFile(plain_), text);
  ASSERT_EQ(Engine().EncryptFile(Aes(), plain_.c_str(), &result, nullptr), 7000);
  EXPECT_EQ(SCE::Block<char>(result).get(), content);

  WriteFile(sealed_, std::string(500, 'x'));
  ASSERT_EQ(Engine().EncryptFileToFile(Aes(), plain_.c_str(), sealed_.c_str(), nullptr), 7000);
  EXPECT_EQ(ReadFile(sealed_), content);
  ASSERT_EQ(Engine().DecryptFile(Aes(1), sealed_.c_str(), &result, nullptr), 7000);
  EXPECT_EQ(SCE::Block<char>(result).get(), text);

  unsigned version = 0;
  unsigned algorithm = 0;
  EXPECT_EQ(Engine().GetFileAlgorithm(Aes(1), sealed_.c_str(), &version, &algorithm), 7000);
  EXPECT_EQ(algorithm, 0xCABEEF21);

  ASSERT_EQ(Engine().DecryptFileToFile(Aes(), sealed_.c_str(), sealed_.c_str(), nullptr), 7000);
  EXPECT_EQ(ReadFile(sealed_), text);
}

TEST_F(ContentFiles, FailuresAreToldAndSpareTheOutputFile) {
  char* text = nullptr;
  unsigned number = 1;
  EXPECT_EQ(Engine().DecryptFile(Aes(), missing_.c_str(), &text, nullptr), -7002);
  EXPECT_EQ(Engine().EncryptToFile(Aes(), "text", 4, missing_.c_str(), nullptr), -7003);
  EXPECT_EQ(Engine().GetFileAlgorithm(Aes(1), missing_.c_str(), &number, &number), -7015);
  EXPECT_EQ(Engine().GetFileAlgorithm(Aes(), missing_.c_str(), &number, &number), 7000);

  const std::string empty = Forward(std::move(Aes(0xCACAFE40)), "");
  EXPECT_EQ(Engine().DecryptToFile(Aes(0xCACAFE40), empty.data(), empty.size(), missing_.c_str(), nullptr), -7003);

  WriteFile(plain_, "kept");
  EXPECT_EQ(Engine().DecryptToFile(Aes(), "short", 5, plain_.c_str(), nullptr), -7016);
  EXPECT_EQ(ReadFile(plain_), "kept");
}

TEST_F(ContentFiles, ReadFileTellsEmptyFromMissingAndSharesTheFile) {
  unsigned length = 1;
  EXPECT_EQ(Engine().ReadFile(missing_.c_str(), &length), nullptr);
  EXPECT_EQ(length, 0u);
  for (const std::string text : {"text", ""}) {
    EXPECT_EQ(Engine().WriteFile(plain_.c_str(), text.data(), text.size()), text.size());
    const auto writer = Testing::HoldFile(plain_, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE);
    const SCE::Block<void> block(Engine().ReadFile(plain_.c_str(), &length));
    ASSERT_TRUE(block);
    EXPECT_EQ(TextOf(SCE::ViewOf(block.get(), length)), text);
  }
}

TEST_F(ContentFiles, AKeyFileGoesBeforeSharesAndExtraDataComesLast) {
  const std::string key(StandIn::kInstalledFlavorPrivateKey);
  const std::string keyFile = (folder_ / "key").string();
  WriteFile(keyFile, "stale");
  EXPECT_EQ(Crypto::Key::WriteKeyFile(keyFile.c_str(), BytesOf(key.substr(0, 64) + "\r\n"), true), 66u);
  Crypto::Key::WriteKeyFile(keyFile.c_str(), BytesOf(key.substr(64)), false);

  const Parts otherKey = {{21, std::string(StandIn::kCatalogPrivateKey)}};
  const Parts shares = PublicShares(SCE::Deployment::kInstalledFlavorShares);
  const std::string content = Forward(Property(0xCACAFE80, otherKey), "text", keyFile.c_str());
  EXPECT_EQ(Inverse(Property(0xCACAFE80, shares), content, ""), "text");
  EXPECT_EQ(Inverse(Property(0xCACAFE80, shares), content, missing_.c_str()), "!-7005");
  EXPECT_EQ(Forward(Property(0xCABEEF05, {{21, key}}), "text", missing_.c_str()),
            Forward(Property(0xCABEEF05), "text", keyFile.c_str()));
}

std::string Derived(const char* password, const std::string& salt, unsigned iterations) {
  Property property(0xCACAFE26);
  return OutputOf([&](void** out, unsigned* length) {
    return Engine().DeriveKey(property, password, password ? std::strlen(password) : 0, out, length, salt.data(),
                              salt.size(), iterations);
  });
}

// The first is from RFC 7914; the second is what `openssl kdf` gives.
constexpr char kOneIteration[] = "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc";
constexpr char kManyIterations[] = "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";

TEST(Pbkdf2, GivesTheStandardKeysAndItsOwnFailures) {
  EXPECT_EQ(Hex(Derived("passwd", "salt", 1)), kOneIteration);
  EXPECT_EQ(Hex(Derived("password", "salt", 4096)), kManyIterations);
  EXPECT_EQ(Derived("password", "salt", 0), "!7020");
  EXPECT_EQ(Derived(nullptr, "salt", 1), "!7018");
}

TEST(Pbkdf2, DerivesAPasswordRecordOnce) {
  char record[34] = "passwd";
  EXPECT_EQ(Engine().DerivePasswordRecord("salt", record, -1), 7020);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Engine().DerivePasswordRecord("salt", record, 1), 7000);
    EXPECT_EQ(Hex({record, sizeof record}), std::string("07") + kOneIteration + "00");
  }
  char hashed[34] = "\x06hash";
  EXPECT_EQ(Engine().DerivePasswordRecord("salt", hashed, 1), 7000);
  EXPECT_STREQ(hashed, "\x06hash");
}

TEST(Seed, WithoutTheSystemsGeneratorNothingIsDrawn) {
  const std::string catalog = StandIn::EncipherCatalog("text");
  const Parts shares = PublicShares(SCE::Deployment::kCatalogShares);
  systemRandomFails = true;
  const Platform::ScopeExit restore([] { systemRandomFails = false; });

  EXPECT_FALSE(Crypto::randgen().Ready());
  EXPECT_EQ(Forward(Property(0xCABEEF40, shares), "text"), "!-7005");
  EXPECT_EQ(Forward(Property(0xCACAFE60, shares), "text"), "!-7008");
  EXPECT_EQ(Inverse(Property(0xCACAFE80, shares), catalog), "text") << "the product files need no seed";
}

}  // namespace
}  // namespace Testing
