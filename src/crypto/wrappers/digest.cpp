#include "crypto/wrappers/digest.h"

#include "crypto/toolkit/method_lists.h"

namespace Crypto {
namespace {

constexpr uint32_t kLongestDigest = 32;

}  // namespace

bool Digest::Init() {
  ready_ =
      algorithm_.Bind(type_) && CkDigestBegin(algorithm_.Get(), nullptr, kCkDigestMethods, nullptr) == CkStatus::kOk;
  return ready_;
}

bool Digest::Update(ByteView bytes) {
  return ready_ && !bytes.empty() && bytes.size() <= UINT32_MAX &&
         CkDigestAdd(algorithm_.Get(), bytes.data(), bytes.size(), nullptr) == CkStatus::kOk;
}

std::optional<Buffer> Digest::Final() {
  Buffer digest(kLongestDigest);
  uint32_t length = 0;
  if (!ready_ || !digest.Valid() ||
      CkDigestEnd(algorithm_.Get(), digest.Data(), &length, digest.Capacity(), nullptr) != CkStatus::kOk) {
    return std::nullopt;
  }
  digest.SetLength(length);
  return digest;
}

std::optional<Buffer> Digest::Compute(const Buffer& input) { return Update(input) ? Final() : std::nullopt; }

}  // namespace Crypto
