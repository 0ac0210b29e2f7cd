#include "crypto/wrappers/secret_splitter.h"

#include "crypto/toolkit/encoding/secret_sharing.h"
#include "crypto/wrappers/randgen.h"

namespace Crypto {

std::vector<Buffer> secretSplitter::Split(uint32_t count, ByteView secret) {
  const randgen random;
  if (!random.Ready() || !algorithm_.Bind(CkParamSecretSharing, &count) ||
      CkEncryptBegin(algorithm_.Get(), nullptr, nullptr, nullptr) != CkStatus::kOk) {
    return {};
  }

  std::vector<Buffer> shares;
  uint32_t length = 0;
  while (shares.size() < count) {
    Buffer& share = shares.emplace_back(secret.size() + 1);
    if (!share.Valid() || CkEncryptAdd(algorithm_.Get(), share.Data(), &length, share.Capacity(), secret.data(),
                                       secret.size(), random.Get(), nullptr) != CkStatus::kOk) {
      return {};
    }
    share.SetLength(length);
  }
  if (CkEncryptEnd(algorithm_.Get(), nullptr, &length, 0, random.Get(), nullptr) != CkStatus::kOk) return {};
  return shares;
}

std::optional<Buffer> secretSplitter::Combine(std::span<const ByteView> shares) {
  const uint32_t count = shares.size();
  if (!algorithm_.Bind(CkParamSecretSharing, &count) ||
      CkDecryptBegin(algorithm_.Get(), nullptr, nullptr, nullptr) != CkStatus::kOk) {
    return std::nullopt;
  }

  uint32_t length = 0;
  for (const ByteView share : shares) {
    if (CkDecryptAdd(algorithm_.Get(), nullptr, &length, 0, share.data(), share.size(), nullptr, nullptr) !=
        CkStatus::kOk) {
      return std::nullopt;
    }
  }
  Buffer secret(shares.front().size());
  if (!secret.Valid() ||
      CkDecryptEnd(algorithm_.Get(), secret.Data(), &length, secret.Capacity(), nullptr, nullptr) != CkStatus::kOk) {
    return std::nullopt;
  }
  secret.SetLength(length);
  return secret;
}

}  // namespace Crypto
