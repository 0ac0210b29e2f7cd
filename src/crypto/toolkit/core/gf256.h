// The field of 256 elements, where addition is XOR. `kGenerator`'s powers must be all the elements but zero.
#pragma once

#include <array>
#include <cstdint>

template <unsigned kPolynomial, uint8_t kGenerator>
class CkGf256 {
 public:
  static constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    return a == 0 || b == 0 ? 0 : kTables.power[kTables.logarithm[a] + kTables.logarithm[b]];
  }

  // 0 for 0.
  static constexpr uint8_t Inverse(uint8_t a) { return a == 0 ? 0 : kTables.power[kOrder - kTables.logarithm[a]]; }

 private:
  static constexpr unsigned kOrder = 255;

  struct Tables {
    std::array<uint8_t, 2 * kOrder> power;  // two periods, so that a sum of logarithms needs no reduction
    std::array<uint8_t, 256> logarithm;
  };

  static constexpr Tables kTables = [] {
    Tables tables{};
    unsigned element = 1;
    for (unsigned exponent = 0; exponent < kOrder; ++exponent) {
      tables.power[exponent] = tables.power[exponent + kOrder] = static_cast<uint8_t>(element);
      tables.logarithm[element] = static_cast<uint8_t>(exponent);
      unsigned product = 0;
      for (unsigned factor = kGenerator; factor != 0; factor >>= 1) {
        if (factor & 1) product ^= element;
        element = element & 0x80 ? element << 1 ^ kPolynomial : element << 1;
      }
      element = product;
    }
    return tables;
  }();
};
