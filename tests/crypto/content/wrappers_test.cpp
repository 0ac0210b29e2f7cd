#include <gtest/gtest.h>

#include "crypto/content/operations.h"
#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/cipher/rc4.h"
#include "crypto/toolkit/core/key_bytes.h"
#include "crypto/wrappers/cipher.h"
#include "crypto/wrappers/secret_splitter.h"

namespace Testing {
namespace {

using Crypto::Buffer;

Buffer BufferOf(const std::string& text) { return Buffer(BytesOf(text)); }
std::string Shown(const std::optional<Buffer>& buffer) { return buffer ? TextOf(buffer->View()) : "none"; }

TEST(Buffer, SplitsAndJoinsOnlyWhatIsThere) {
  const std::pair<uint32_t, const char*> kSplits[] = {
      {3, "012|3456789"}, {10, "0123456789|none"}, {0, "none|0123456789"}, {11, "none|none"}};
  for (const auto& [count, expected] : kSplits) {
    const Buffer::Parts parts = BufferOf("0123456789").Split(count);
    EXPECT_EQ(Shown(parts.first) + "|" + Shown(parts.rest), expected);
  }
  EXPECT_EQ(Shown(BufferOf("ab").Join(BufferOf("c"))), "abc");
  EXPECT_EQ(Shown(BufferOf("ab").Join(BufferOf(""))), "none");
  EXPECT_FALSE(BufferOf("ab").Equals(BufferOf("abc")));
  EXPECT_FALSE(Buffer(uint64_t{1} << 32).Valid());
}

TEST(Wiping, CoversAllThatWasHeld) {
  Buffer buffer(BytesOf("ab"), 4);
  buffer.Wipe();
  EXPECT_EQ(ToHex({buffer.Data(), 4}), "ffffffff");

  SCE::SecretBytes secret;
  secret.Assign(BytesOf("a long secret"));
  const SCE::ByteView block = secret.View();
  secret.Assign(BytesOf("ab"));
  EXPECT_EQ(TextOf(block), "ab" + std::string(11, '\0'));
}

TEST(SecretSplitter, NeedsEveryShare) {
  const std::string secret(216, 's');
  Crypto::secretSplitter splitter;
  const std::vector<Buffer> shares = splitter.Split(3, BytesOf(secret));
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_EQ(shares[0].Length(), 217u);
  const Crypto::ByteView views[] = {shares[2].View(), shares[0].View(), shares[1].View()};
  EXPECT_EQ(Shown(splitter.Combine(views)), secret);
  EXPECT_NE(Shown(splitter.Combine(std::span(views).first(2))), secret);
  EXPECT_EQ(Shown(splitter.Combine({})), "none");
}

TEST(Cipher, TakesANewKeyOrParameterWithTheNextRun) {
  const Crypto::Key first(CkKeyBytes, BufferOf("sixteen byte key"));
  const Crypto::Key second(CkKeyBytes, BufferOf("Key"));
  Crypto::Encrypt stream(CkParamRc4, nullptr, first);
  stream.SetKey(second);
  EXPECT_EQ(Hex(Shown(stream.Run(BufferOf("Plaintext")))), "bbf316e8d940af0ad3");

  Crypto::Encrypt block(CkParamAesCbcPad, "an IV of 16 byte", first);
  block.SetParameter("another such IV.");
  const std::optional<Buffer> content = block.Run(BufferOf("text"));
  ASSERT_TRUE(content);
  EXPECT_EQ(Shown(Crypto::Decrypt(CkParamAesCbcPad, "another such IV.", first).Run(*content)), "text");
}

}  // namespace
}  // namespace Testing
