// Holders of key material that leave zeros behind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crypto/wrappers/buffer.h"

namespace SCE {

using Crypto::ByteView;

// A null pointer gives an empty view whatever the length.
inline ByteView ViewOf(const void* data, size_t length) {
  return data ? ByteView(static_cast<const uint8_t*>(data), length) : ByteView();
}

class SecretBytes {
 public:
  SecretBytes() = default;
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  ~SecretBytes() { Wipe(); }

  void Assign(ByteView bytes);
  // Exactly `length` bytes: `bytes` cut, or extended with the filler.
  void AssignFitted(ByteView bytes, size_t length, uint8_t filler);

  // Both leave the holder empty; Wipe keeps the block for reuse.
  void Wipe();
  void Free();

  bool Empty() const { return bytes_.empty(); }
  ByteView View() const { return bytes_; }
  // At most `length` bytes.
  ByteView Front(size_t length) const;

 private:
  std::vector<uint8_t> bytes_;
};

// The three shares of one RSA key. They have one length: that of the share stored last.
class ShareTriple {
 public:
  static constexpr int kCount = 3;

  void Set(int index, ByteView share);
  ByteView Share(int index) const { return shares_[index].Front(length_); }
  bool Empty() const { return Share(0).empty(); }

  void Wipe();
  void Free();

 private:
  std::array<SecretBytes, kCount> shares_;
  size_t length_ = 0;
};

}  // namespace SCE
