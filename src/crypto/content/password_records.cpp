// Records that hold a password until they are hashed, and then a marker byte, the hash and a null.
#include <algorithm>
#include <array>
#include <string_view>

#include "crypto/content/result_block.h"
#include "crypto/content/secure_content_engine.h"
#include "platform/lifetime.h"

namespace SCE {
namespace {

constexpr char kHashedMarker = 6;
constexpr char kDerivedMarker = 7;
constexpr unsigned kRecordVersion = 1;
constexpr size_t kLongestHashedText = 59;
constexpr size_t kKeptDigestBytes = 19;

std::string_view TextOf(const char* text) { return text ? text : ""; }

void Overwrite(char* record, char marker, ByteView hash) {
  CkWipe(record, TextOf(record).size());  // a long password would outlast the hash
  record[0] = marker;
  *std::ranges::copy(hash, record + 1).out = '\0';
}

}  // namespace

Result SecureContentEngine::HashPasswordRecord(const char* prefix, char* record) {
  if (record[0] == kHashedMarker) return kSuccess;
  const size_t length = TextOf(prefix).size() + TextOf(record).size();
  if (length > kLongestHashedText) return kInputTooLong;

  std::array<char, kLongestHashedText> text;
  const Platform::ScopeExit wipe([&] { CkWipe(text.data(), text.size()); });
  std::ranges::copy(TextOf(record), std::ranges::copy(TextOf(prefix), text.begin()).out);

  SecureProperty property(kSha1, kRecordVersion);
  ResultBlock digest;
  const Result result = EncryptData(property, text.data(), length, &digest.data, &digest.length, nullptr);
  if (result == kSuccess) Overwrite(record, kHashedMarker, digest.View().first(kKeptDigestBytes));
  return result;
}

Result SecureContentEngine::DerivePasswordRecord(const char* salt, char* record, int iterations) {
  if (record[0] == kHashedMarker || record[0] == kDerivedMarker) return kSuccess;

  SecureProperty property(kPbkdf2, kRecordVersion);
  ResultBlock key;
  const Result result = DeriveKey(property, record, TextOf(record).size(), &key.data, &key.length, salt,
                                  TextOf(salt).size(), std::max(iterations, 0));
  if (result == kSuccess) Overwrite(record, kDerivedMarker, key.View());
  return result;
}

}  // namespace SCE
