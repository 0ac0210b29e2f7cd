// The header that protected content may begin with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace SCE {

// Six bytes: the version in two and the algorithm id in four, both little-endian.
class SecureVersionSignature {
 public:
  static constexpr size_t kSize = 6;
  static constexpr size_t kTextSize = 8;  // as RFC 1113 text
  using Bytes = std::array<uint8_t, kSize>;

  virtual ~SecureVersionSignature() = default;

  void SetVersion(uint16_t version) { version_ = version; }
  void SetAlgorithm(uint32_t algorithm) { algorithm_ = algorithm; }
  uint16_t GetVersion() const { return version_; }
  uint32_t GetAlgorithm() const { return algorithm_; }

  void SetFromBytes(const Bytes& bytes);
  Bytes ToBytes() const;

 private:
  uint16_t version_ = 0;
  uint32_t algorithm_ = 0;
};

}  // namespace SCE
