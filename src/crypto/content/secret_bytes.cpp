#include "crypto/content/secret_bytes.h"

#include <algorithm>

#include "crypto/toolkit/core/memory.h"

namespace SCE {

void SecretBytes::Assign(ByteView bytes) { AssignFitted(bytes, bytes.size(), 0); }

void SecretBytes::AssignFitted(ByteView bytes, size_t length, uint8_t filler) {
  Wipe();
  bytes_.resize(length, filler);
  std::copy_n(bytes.begin(), std::min(length, bytes.size()), bytes_.begin());
}

void SecretBytes::Wipe() {
  CkWipe(bytes_.data(), bytes_.size());
  bytes_.clear();
}

void SecretBytes::Free() {
  Wipe();
  bytes_.shrink_to_fit();
}

ByteView SecretBytes::Front(size_t length) const { return View().first(std::min(length, bytes_.size())); }

void ShareTriple::Set(int index, ByteView share) {
  shares_[index].Assign(share);
  length_ = share.size();
}

void ShareTriple::Wipe() {
  for (SecretBytes& share : shares_) share.Wipe();
  length_ = 0;
}

void ShareTriple::Free() {
  for (SecretBytes& share : shares_) share.Free();
  length_ = 0;
}

}  // namespace SCE
