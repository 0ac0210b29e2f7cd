#include "crypto/support/toolkit_helpers.h"

#include <fstream>

#include <gtest/gtest.h>

#include "crypto/toolkit/core/key_bytes.h"

namespace Testing {
namespace {

// More than any algorithm adds to its input: two blocks of the largest modulus.
constexpr size_t kSpareRoom = 1024;

template <class Add, class End>
Outcome Run(const Bytes& input, size_t piece, Add add, End end) {
  Outcome outcome;
  Bytes buffer(2 * input.size() + kSpareRoom);
  uint32_t length = 0;
  const CkOutput output = {buffer.data(), &length, static_cast<uint32_t>(buffer.size())};
  const auto collect = [&](int status) {
    outcome.status = status;
    if (status == 0) outcome.output.insert(outcome.output.end(), buffer.begin(), buffer.begin() + length);
    return status == 0;
  };
  for (CkBytes rest = CkBytesOf(input); !rest.empty();) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(piece, rest.length));
    if (!collect(add(output, rest.First(count)))) return outcome;
    rest = rest.After(count);
  }
  collect(end(output));
  return outcome;
}

// For the families whose calls take the output, the input, and then `extras`.
template <class Add, class End, class... Extras>
Outcome Convert(Add add, End end, CkAlgorithm* algorithm, const Bytes& input, size_t piece, Extras... extras) {
  return Run(
      input, piece,
      [&](CkOutput out, CkBytes in) {
        return add(algorithm, out.data, out.length, out.maximum, in.data, in.length, extras...);
      },
      [&](CkOutput out) { return end(algorithm, out.data, out.length, out.maximum, extras...); });
}

}  // namespace

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t at = 0; (at = hex.find_first_not_of(" \r\n", at)) != hex.npos; at += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
  }
  return bytes;
}

std::string ToHex(CkBytes bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const uint8_t byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return hex;
}

Bytes FromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), {}};
}

CkAlgorithmHolder MakeAlgorithm(CkParamType type, const void* value) {
  CkAlgorithmHolder algorithm;
  EXPECT_EQ(CkAlgorithmCreate(algorithm.Put()), 0);
  EXPECT_EQ(CkAlgorithmSetParams(algorithm.Get(), type, value), 0);
  return algorithm;
}

CkKeyHolder MakeKey(CkParamType format, const void* value) {
  CkKeyHolder key;
  EXPECT_EQ(CkKeyCreate(key.Put()), 0);
  EXPECT_EQ(CkKeySetData(key.Get(), format, value), 0);
  return key;
}

CkKeyHolder MakeByteKey(const Bytes& bytes) {
  const CkBytes value = CkBytesOf(bytes);
  return MakeKey(CkKeyBytes, &value);
}

Outcome Encrypt(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding) {
  return Convert(CkEncryptAdd, CkEncryptEnd, algorithm, input, feeding.piece, feeding.random, nullptr);
}

Outcome Decrypt(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding) {
  return Convert(CkDecryptAdd, CkDecryptEnd, algorithm, input, feeding.piece, feeding.random, nullptr);
}

Outcome Encode(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding) {
  return Convert(CkEncodeAdd, CkEncodeEnd, algorithm, input, feeding.piece);
}

Outcome Decode(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding) {
  return Convert(CkDecodeAdd, CkDecodeEnd, algorithm, input, feeding.piece);
}

Outcome Digest(CkAlgorithm* algorithm, const Bytes& input, Feeding feeding) {
  return Run(
      input, feeding.piece, [&](CkOutput, CkBytes in) { return CkDigestAdd(algorithm, in.data, in.length, nullptr); },
      [&](CkOutput out) { return CkDigestEnd(algorithm, out.data, out.length, out.maximum, nullptr); });
}

}  // namespace Testing
