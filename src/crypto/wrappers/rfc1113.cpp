#include "crypto/wrappers/rfc1113.h"

#include "crypto/toolkit/encoding/base64.h"
#include "crypto/wrappers/algorithm.h"

namespace Crypto {
namespace {

template <auto Begin, auto Add, auto End>
std::optional<Buffer> Convert(const Buffer& input, uint64_t capacity) {
  Algorithm algorithm;
  Buffer output(capacity);
  uint32_t added = 0;
  uint32_t last = 0;
  if (input.Length() == 0 || !output.Valid() || !algorithm.Bind(CkParamBase64) ||
      Begin(algorithm.Get()) != CkStatus::kOk ||
      Add(algorithm.Get(), output.Data(), &added, output.Capacity(), input.Data(), input.Length()) != CkStatus::kOk ||
      End(algorithm.Get(), output.Data() + added, &last, output.Capacity() - added) != CkStatus::kOk) {
    return std::nullopt;
  }
  output.SetLength(added + last);
  return output;
}

}  // namespace

std::optional<Buffer> Encode(const Buffer& bytes) {
  return Convert<CkEncodeBegin, CkEncodeAdd, CkEncodeEnd>(bytes, EncodedLength(bytes.Length()));
}

std::optional<Buffer> Decode(const Buffer& text) {
  return Convert<CkDecodeBegin, CkDecodeAdd, CkDecodeEnd>(text, text.Length());
}

}  // namespace Crypto
