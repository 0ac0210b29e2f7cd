#include "crypto/wrappers/buffer.h"

#include <algorithm>
#include <utility>

#include "crypto/toolkit/core/memory.h"

namespace Crypto {

Buffer::Buffer(ByteView bytes, uint64_t capacity) : memory_(std::max<uint64_t>(capacity, bytes.size())) {
  if (!Valid()) return;
  std::ranges::copy(bytes, Data());
  SetLength(bytes.size());
}

bool Buffer::CopyOut(void* destination, uint32_t* length) const {
  if (!Valid()) return false;
  std::ranges::copy(View(), static_cast<uint8_t*>(destination));
  *length = Length();
  return true;
}

bool Buffer::Equals(const Buffer& other) const {
  return Length() == other.Length() && CkMemCompare(Data(), other.Data(), Length()) == 0;
}

std::optional<Buffer> Buffer::Join(const Buffer& other) const {
  if (other.Length() == 0) return std::nullopt;
  Buffer joined(View(), uint64_t{Length()} + other.Length());
  if (!joined.Valid()) return std::nullopt;
  std::ranges::copy(other.View(), joined.Data() + Length());
  joined.SetLength(joined.Capacity());
  return joined;
}

std::optional<Buffer> Buffer::Tail(uint32_t count) const {
  if (count > Length()) return std::nullopt;
  return IfValid(Buffer(View().subspan(count)));
}

Buffer::Parts Buffer::Split(uint32_t count) && {
  if (count > Length()) return {};
  if (count == Length()) return {std::move(*this), std::nullopt};
  if (count == 0) return {std::nullopt, std::move(*this)};
  return {IfValid(Buffer(View().first(count))), Tail(count)};
}

std::optional<Buffer> IfValid(Buffer buffer) {
  if (!buffer.Valid()) return std::nullopt;
  return buffer;
}

}  // namespace Crypto
