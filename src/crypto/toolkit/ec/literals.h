// Byte strings written as the standards print them, and converted by the compiler.
#pragma once

#include <array>

#include "crypto/toolkit/core/bytes.h"

namespace CkEcLiterals {

template <size_t kCharacters>
struct Hex {
  static_assert(kCharacters % 2 == 1, "two digits for each byte, and the terminator");

  // The first digit of a pair moves up when the second arrives: "7F" leaves 7, then 7 << 4 | 15,
  // which is 0x7F. The loop stops short of the terminator.
  constexpr Hex(const char (&text)[kCharacters]) {
    for (size_t i = 0; i + 1 < kCharacters; ++i) {
      const int digit = text[i] <= '9' ? text[i] - '0' : text[i] - 'A' + 10;
      bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] << 4 | digit);
    }
  }

  uint8_t bytes[kCharacters / 2] = {};
};

// Gives the decoded bytes static storage, so that the view from _hex outlives the call.
template <auto kValue>
inline constexpr auto kStored = kValue;

// Upper-case hexadecimal digits.
template <Hex kHex>
constexpr CkBytes operator""_hex() {
  return CkBytesOf(kStored<kHex>.bytes);
}

template <int kDegree, int... kExponents>
inline constexpr auto kPolynomialBytes = [] {
  std::array<uint8_t, kDegree / 8 + 1> bytes = {};
  // Exponents 9, 1 and 0 need two octets: 9 sets bit 1 of the first, 1 and 0 the low bits of the
  // second, giving 02 03.
  for (const int exponent : {kDegree, kExponents...}) bytes[kDegree / 8 - exponent / 8] |= 1 << exponent % 8;
  return bytes;
}();

// The binary polynomial with these exponents, highest first.
template <int... kExponents>
inline constexpr CkBytes kPolynomial = CkBytesOf(kPolynomialBytes<kExponents...>);

// Degree 163 with type 4 gives 00 A3 00 04. The braces make a value too large for its octet a
// compile error.
template <int kDegree, int kType>
inline constexpr uint8_t kGaussianBasisBytes[] = {kDegree >> 8, kDegree & 0xFF, 0, kType};

template <int kDegree, int kType>
inline constexpr CkBytes kGaussianBasis = CkBytesOf(kGaussianBasisBytes<kDegree, kType>);

}  // namespace CkEcLiterals
