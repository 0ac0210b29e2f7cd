/*
 * Splits a secret into shares and joins shares back into the secret, with both directions held by
 * one method object. On the encrypt side the first share draws random polynomials, and each call
 * after it evaluates the same ones at the next x. On the decrypt side shares are stored until the
 * threshold is reached, and the End call does the interpolation. Either Begin call resets both
 * halves, so nothing carries over from an earlier run.
 */
#include "crypto/toolkit/encoding/secret_sharing.h"

#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/core/cipher_object.h"
#include "crypto/toolkit/core/gf256.h"

namespace {

using Field = CkGf256<0x11D, 2>;

constexpr uint32_t kMinThreshold = 2;
constexpr uint32_t kMaxShares = 255;

// Each byte of the secret is the constant term of a random polynomial, and share x holds their values at x.
class Splitter {
 public:
  // A threshold of k needs polynomials of degree k - 1, which k points fix and fewer do not.
  // SetParams admits no threshold below 2, so the subtraction cannot wrap.
  explicit Splitter(uint32_t threshold) : degree_(threshold - 1) {}

  void Reset() {
    shares_ = 0;
    coefficients_.Reset();
  }

  int NextShare(CkOutput output, CkBytes secret, CkCallAids aids) {
    if (!secret.data || secret.empty()) return CkStatus::kBadData;
    if (!output.length) return CkStatus::kNullArgument;
    // The count stays 0 until a share has really been given out. If the draw or a later check
    // fails, the next call therefore draws afresh, and no two shares come from different
    // polynomials.
    if (shares_ == 0) {
      if (int status = DrawPolynomials(secret, aids)) return status;
    }
    // The secret is recognised by address and length, not by content: an equal copy elsewhere is
    // refused. Its bytes are read again for each share, so the caller must keep them in place and
    // unchanged until the last one.
    if (secret.data != secret_.data || secret.length != secret_.length) return CkStatus::kBadData;
    if (!output.Claim(uint64_t{secret.length} + 1)) return CkStatus::kOutputTooSmall;
    // A further share would wrap x to 0, where the polynomials give the secret itself. For the
    // same reason the numbering starts at 1.
    if (shares_ == kMaxShares) return CkStatus::kBadShareCount;

    const auto x = static_cast<uint8_t>(++shares_);
    for (size_t i = 0; i < secret.length; ++i) output.data[i] = secret.data[i] ^ HigherTerms(i, x);
    output.data[secret.length] = x;
    return CkStatus::kOk;
  }

  int End(CkOutput output) {
    if (!output.length) return CkStatus::kNullArgument;
    *output.length = 0;
    // With a threshold of 3 the degree is 2, so two shares are refused here and three pass. The
    // refusal resets nothing, and the missing shares can still be drawn.
    if (shares_ <= degree_) return CkStatus::kBadShareCount;
    Reset();
    return CkStatus::kOk;
  }

 private:
  int DrawPolynomials(CkBytes secret, CkCallAids aids) {
    secret_ = secret;
    if (!coefficients_.Allocate(uint64_t{degree_} * secret.length)) return CkStatus::kNoMemory;
    return CkRandomFill(aids.random, coefficients_.data(), coefficients_.size(), aids.progress);
  }

  // The polynomial of one byte at x, without its constant term.
  uint8_t HigherTerms(size_t index, uint8_t x) const {
    uint8_t sum = 0;
    // Horner's rule from the highest coefficient down, with XOR as the field's addition. For
    // degree 2 and coefficients c0, c1 it gives ((c1 * x) ^ c0) * x, which is c1 * x^2 ^ c0 * x.
    for (size_t j = degree_; j-- > 0;) sum = Field::Multiply(sum ^ coefficients_[index * degree_ + j], x);
    return sum;
  }

  uint32_t degree_;
  uint32_t shares_ = 0;
  CkBytes secret_;  // only to recognise it in later calls
  CkBuffer coefficients_;
};

// Interpolates the polynomials at 0.
class Combiner {
 public:
  explicit Combiner(uint32_t threshold) : threshold_(threshold) {}

  void Reset() {
    count_ = 0;
    shares_.Reset();
  }

  int Take(CkOutput output, CkBytes share) {
    if (!share.data || share.empty()) return CkStatus::kBadData;
    if (output.length) *output.length = 0;
    if (count_ == 0) {
      if (!shares_.Allocate(uint64_t{threshold_} * share.length)) return CkStatus::kNoMemory;
      shareLength_ = share.length;
    }
    // This stands before the length check, so a surplus share is ignored whatever its length.
    if (count_ == threshold_) return CkStatus::kOk;
    if (share.length != shareLength_) return CkStatus::kBadLength;
    std::ranges::copy(share, Share(count_++));
    return CkStatus::kOk;
  }

  int End(CkOutput output) {
    // The checks leave the stored shares alone, so a call refused for a small buffer can be
    // repeated with a larger one.
    if (count_ != threshold_) return CkStatus::kTooFewShares;
    if (!output.length) return CkStatus::kNullArgument;
    const uint32_t length = shareLength_ - 1;
    if (!output.Claim(length)) return CkStatus::kOutputTooSmall;
    // Two shares with the same x would make a difference of 0 in LagrangeWeight, and 0 has no
    // inverse.
    if (HasDuplicates()) return CkStatus::kBadData;

    CkMemSet(output.data, 0, length);
    for (uint32_t i = 0; i < count_; ++i) {
      const uint8_t weight = LagrangeWeight(i);
      for (uint32_t p = 0; p < length; ++p) output.data[p] ^= Field::Multiply(Share(i)[p], weight);
    }
    Reset();
    return CkStatus::kOk;
  }

 private:
  uint8_t* Share(size_t index) { return shares_.data() + index * shareLength_; }
  uint8_t X(size_t index) { return Share(index)[shareLength_ - 1]; }

  bool HasDuplicates() {
    bool seen[256] = {};
    for (uint32_t i = 0; i < count_; ++i) {
      if (std::exchange(seen[X(i)], true)) return true;
    }
    return false;
  }

  uint8_t LagrangeWeight(uint32_t index) {
    uint8_t weight = 1;
    for (uint32_t other = 0; other < count_; ++other) {
      if (other == index) continue;
      // The factor is x_other / (x_other - x_index), where subtraction is XOR. For shares 1 and 2
      // the weights are 2/3 and 1/3, as 1 ^ 2 is 3. They add up to 3/3 = 1, so a constant
      // polynomial gives back its constant.
      weight = Field::Multiply(weight, Field::Multiply(X(other), Field::Inverse(X(other) ^ X(index))));
    }
    return weight;
  }

  uint32_t threshold_;
  uint32_t count_ = 0;
  // Set by the first share of a run, and one more than the length of the secret.
  uint32_t shareLength_ = 0;
  CkBuffer shares_;
};

class SecretSharing final : public CkCipherObject {
 public:
  explicit SecretSharing(uint32_t threshold) : splitter_(threshold), combiner_(threshold) {}

  bool ChecksOwnArguments() const override { return true; }
  int BlockSize(uint32_t*) override { return CkStatus::kMissingParameter; }
  int EncryptBegin(CkKey*, CkMethodList, const CkProgress*) override { return Restart(); }
  int DecryptBegin(CkKey*, CkMethodList, const CkProgress*) override { return Restart(); }
  int EncryptAdd(CkOutput output, CkBytes input, CkCallAids aids) override {
    return splitter_.NextShare(output, input, aids);
  }
  int DecryptAdd(CkOutput output, CkBytes input, CkCallAids) override { return combiner_.Take(output, input); }
  int EncryptEnd(CkOutput output, CkCallAids) override { return splitter_.End(output); }
  int DecryptEnd(CkOutput output, CkCallAids) override { return combiner_.End(output); }

 private:
  int Restart() {
    splitter_.Reset();
    combiner_.Reset();
    return CkStatus::kOk;
  }

  Splitter splitter_;
  Combiner combiner_;
};

int SetParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  const auto* threshold = static_cast<const uint32_t*>(value);
  // A threshold of 1 would mean degree 0, and each share would be the bare secret.
  if (!threshold || *threshold < kMinThreshold || *threshold > kMaxShares) return CkStatus::kBadParameter;
  const uint32_t* copy = algorithm.resources.Clone(*threshold);
  return copy ? algorithm.params.Put(&descriptor, copy) : CkStatus::kNoMemory;
}

CkOwned<CkMethodObject> MakeMethodObject(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm) {
  return CkNew<SecretSharing>(*algorithm.params.Get<uint32_t>(&descriptor));
}

constexpr CkAlgorithmClass kClass = {SetParams, MakeMethodObject};
constexpr CkAlgorithmDescriptor kDescriptor = {&kClass};

}  // namespace

int CkParamSecretSharing(const void** descriptor) { return CkDescribe(kDescriptor, descriptor); }
