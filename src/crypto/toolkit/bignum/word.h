// The digit of all multiprecision arithmetic, and the operations on single digits.
#pragma once

#include <cstdint>

using CkWord = uint64_t;
using CkDoubleWord = unsigned __int128;

constexpr int kCkWordBits = 64;
constexpr int kCkWordBytes = 8;

constexpr CkWord CkLowWord(CkDoubleWord value) { return static_cast<CkWord>(value); }
constexpr CkWord CkHighWord(CkDoubleWord value) { return static_cast<CkWord>(value >> kCkWordBits); }
constexpr CkDoubleWord CkJoinWords(CkWord high, CkWord low) { return CkDoubleWord{high} << kCkWordBits | low; }

// Returns the low word of x * y.
CkWord CkWordMul(CkWord& high, CkWord x, CkWord y);

// floor((high * 2^64 + low) / divisor), for a divisor with its top bit set and high <= divisor. When high equals the
// divisor the quotient does not fit, and the result is the largest word.
CkWord CkWordDivEstimate(CkWord high, CkWord low, CkWord divisor);

// Half of such a division: divides high * 2^32 + (the upper half of low) by the divisor, for high < divisor.
void CkWordDivStep(CkWord divisor, CkWord high, CkWord low, CkWord& quotient, CkWord& remainder);

void CkLoadBigEndian32(uint32_t& value, const uint8_t* bytes);
