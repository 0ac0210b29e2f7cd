/*
 * Builds the single-word products and quotients on 128-bit arithmetic.
 */
#include "crypto/toolkit/bignum/word.h"

#include "crypto/toolkit/core/bytes.h"

CkWord CkWordMul(CkWord& high, CkWord x, CkWord y) {
  const CkDoubleWord product = CkDoubleWord{x} * y;
  high = CkHighWord(product);
  return CkLowWord(product);
}

CkWord CkWordDivEstimate(CkWord high, CkWord low, CkWord divisor) {
  // Here the true quotient is at least 2^64, and taking its low word would give a small, useless
  // estimate.
  if (high == divisor) return ~CkWord{0};
  return CkLowWord(CkJoinWords(high, low) / divisor);
}

void CkWordDivStep(CkWord divisor, CkWord high, CkWord low, CkWord& quotient, CkWord& remainder) {
  // With high < divisor this dividend is below divisor * 2^32, so the quotient fits in 32 bits.
  const CkDoubleWord dividend = CkJoinWords(high, low) >> (kCkWordBits / 2);
  quotient = CkLowWord(dividend / divisor);
  remainder = CkLowWord(dividend % divisor);
}

void CkLoadBigEndian32(uint32_t& value, const uint8_t* bytes) { value = CkLoadBig32(bytes); }
