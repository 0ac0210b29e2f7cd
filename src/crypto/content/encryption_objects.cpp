/*
 * Builds and opens the RSA block that carries the digest together with the AES secrets of the
 * body. EncipherBody settles the secrets before SealDigest appends them; OpenDigest restores them
 * before DecipherBody needs them.
 */
#include "crypto/content/encryption_objects.h"

namespace SCE {
namespace {

constexpr unsigned kKeyBlockDigestSize = 20;

Result Append(ByteView bytes, Buffer& block) { return Store(block.Join(Buffer(bytes)), block, kJoinFailed); }

}  // namespace

Result RSAAESEncryption::EncipherBody(Buffer& body) {
  const Result result = symmetric_.DrawMissingSecrets();
  return result == kSuccess ? symmetric_.Encipher(body) : result;
}

Result RSAAESEncryption::DecipherBody(Buffer& body) { return symmetric_.Decipher(body); }

Result RSAAESEncryption::SealDigest(Buffer& digest) {
  Result result = kSuccess;
  if (Has(kEncipherBody)) {
    result = Append(symmetric_.Key(), digest);
    if (result == kSuccess && !Has(kKeyBlockWithoutIv)) result = Append(symmetric_.Iv(), digest);
  }
  return result == kSuccess ? rsa_.Encipher(digest) : result;
}

Result RSAAESEncryption::OpenDigest(Buffer& block) {
  Result result = rsa_.Decipher(block);
  if (result != kSuccess || !Has(kEncipherBody)) return result;

  Buffer secrets = std::exchange(block, Buffer());
  // The first 20 bytes return to `block` as the digest; `secrets` keeps the rest, which must not
  // be empty.
  result = SplitOff(kKeyBlockDigestSize, secrets, block);
  return result == kSuccess ? AdoptSecrets(secrets.View()) : result;
}

Result RSAAESEncryption::AdoptSecrets(ByteView secrets) {
  if (Has(kKeyBlockWithoutIv)) {
    // Without an IV, all that follows the digest is the key, whatever its length.
    symmetric_.SetKey(secrets);
    return kSuccess;
  }
  const size_t keyLength = symmetric_.KeyLength();
  // A 32-byte key and a 16-byte IV need at least 48 bytes here.
  if (secrets.size() < keyLength + SymmetricCipher::kIvSize) return kContentTooShort;
  symmetric_.SetKey(secrets.first(keyLength));
  symmetric_.SetIv(secrets.subspan(keyLength));
  return kSuccess;
}

}  // namespace SCE
