/*
 * Raises a base to a power by turning the exponent into a list of steps and replaying it on
 * Montgomery products. CkModExp answers the exponents 0 and 1 directly and otherwise runs
 * CkMontConstant, CkExponentRecode and CkModExpWindowed in that order. The recoder and the window
 * loop share two conventions: the exponent's top bit is in no step, and a step's value is odd or
 * 0. The loop therefore starts from the base itself and finds the power for value v at table index
 * v / 2.
 */
#include "crypto/toolkit/bignum/exponentiation.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "crypto/toolkit/bignum/modular.h"

namespace {

constexpr uint32_t kNumbersPerWindow = sizeof(CkExponentWindow) / sizeof(uint32_t);

// Bit positions are signed 32-bit numbers.
constexpr uint32_t kMaxExponentBits = INT32_MAX;

// The exponent lengths from which one more window bit repays its larger table.
constexpr int kSmallestWindow = 2;
// A length equal to a threshold already takes the wider window: 18 bits give 2, 19 give 3, and
// 1020 or more give 6.
constexpr uint32_t kWindowThresholds[] = {19, 80, 382, 1020};
constexpr int kLargestWindow = kSmallestWindow + std::size(kWindowThresholds);

}  // namespace

int CkModExp(const CkBigInt& base, const CkBigInt& exponent, const CkBigInt& m, CkBigInt& r,
             const CkProgress* progress) {
  if (CkProgressCheck(progress)) return CkArithStatus::kCancelled;
  if (CkBigIntCompare(base, m) >= 0) return CkArithStatus::kNotBelowModulus;
  if (const uint32_t bits = CkBigIntBitLength(exponent); bits <= 1) {
    return CkModExpSmall(base, exponent, m, r, bits, progress);
  }

  CkWord mPrime = 0;
  CK_TRY(CkMontConstant(m, mPrime));
  CkArray<CkExponentWindow> list;
  int windowSize = 0;
  uint32_t count = 0;
  uint32_t largestValue = 0;
  CK_TRY(CkExponentRecode(exponent, windowSize, list, count, largestValue));
  return CkModExpWindowed(base, list.data(), count, windowSize, largestValue, m, mPrime, r, progress);
}

int CkModExpSmall(const CkBigInt& base, const CkBigInt& exponent, const CkBigInt& m, CkBigInt& r, uint32_t bitLength,
                  const CkProgress* progress) {
  if (bitLength < 2) return CkBigIntIsZero(exponent) ? CkBigIntSetWord(1, r) : CkBigIntCopy(base, r);
  return exponent.words[0] == 3 ? CkModCube(base, m, r, progress) : CkModMul(base, base, m, r);
}

int CkModCube(const CkBigInt& a, const CkBigInt& m, CkBigInt& r, const CkProgress* progress) {
  CkBigInt square;
  CK_TRY(CkModMul(a, a, m, square));
  if (CkProgressCheck(progress)) return CkArithStatus::kCancelled;
  return CkModMul(square, a, m, r);
}

int CkExponentWindowSize(uint32_t bitLength) {
  const auto* next = std::ranges::upper_bound(kWindowThresholds, bitLength);
  return kSmallestWindow + static_cast<int>(next - kWindowThresholds);
}

void CkExponentNextWindow(const CkBigInt& exponent, int position, int windowSize, uint32_t& bitsConsumed,
                          uint32_t& value) {
  // Leading zeros join the step as plain squarings. With a window of 3 and the bits 011001 from
  // position 5, the scan skips one zero, takes 110 and stops at next = 1. The trailing zero goes
  // back, which leaves value 3 and 5 - 1 - 1 = 3 bits consumed.
  int next = position;
  while (next >= 0 && CkBigIntBitAt(exponent, next) == 0) --next;
  value = 0;
  for (int taken = 0; taken < windowSize && next >= 0; ++taken) value = value << 1 | CkBigIntBitAt(exponent, next--);

  // Trailing zeros go to the next step, so that only odd powers are ever needed.
  const int trailingZeros = value == 0 ? 0 : std::countr_zero(value);
  value >>= trailingZeros;
  bitsConsumed = position - next - trailingZeros;
}

int CkExponentRecode(const CkBigInt& exponent, int& windowSize, CkArray<CkExponentWindow>& list, uint32_t& count,
                     uint32_t& largestValue) {
  largestValue = 0;
  if (!list.empty()) return CkArithStatus::kMalformed;
  const uint32_t bits = CkBigIntBitLength(exponent);
  windowSize = CkExponentWindowSize(bits);
  count = 0;
  if (bits > kMaxExponentBits) return CkArithStatus::kNoMemory;
  // Steps with a value have their leading ones at least windowSize bits apart, so the bits - 1
  // lower bits need at most that quotient rounded up. The extra entry is for a final run of zeros
  // or the end mark. No end mark is written here: CkModExpWindowLoop relies on untouched entries
  // having 0 squarings.
  if (!list.Allocate((bits + windowSize - 2) / windowSize + 1)) return CkArithStatus::kNoMemory;
  count = list.size() * kNumbersPerWindow;

  CkExponentWindow* window = list.data();
  // A step consumes at least one bit, so this ends. For 65537, one step of 16 squarings and value
  // 1 covers all the lower bits.
  for (int position = static_cast<int>(bits) - 2; position >= 0; ++window) {
    CkExponentNextWindow(exponent, position, windowSize, window->squarings, window->value);
    largestValue = std::max(largestValue, window->value);
    position -= static_cast<int>(window->squarings);
  }
  return CkArithStatus::kOk;
}

int CkModExpWindowed(const CkBigInt& base, const CkExponentWindow* list, uint32_t count, int windowSize,
                     uint32_t largestValue, const CkBigInt& m, CkWord mPrime, CkBigInt& r, const CkProgress* progress) {
  // This must come before the shift, and it keeps tableSize within the 32 entries of the array.
  if (windowSize < 1 || windowSize > kLargestWindow) return CkArithStatus::kMalformed;
  const uint32_t tableSize = 1U << (windowSize - 1);
  CkBigInt table[1 << (kLargestWindow - 1)];
  CK_TRY(CkMontConvertIn(base, m, table[0]));

  CkBigInt accumulator;
  if (largestValue != 1) {
    CK_TRY(CkMontSquareFixed(table[0], m, mPrime, accumulator));
    if (CkProgressCheck(progress)) return CkArithStatus::kCancelled;
    // Each power is the one before it times the squared base. Those above largestValue are
    // skipped: with 11, entries 0 to 5 are filled. largestValue must therefore cover the whole
    // list, as the window loop checks only against tableSize.
    for (uint32_t k = 1; k < tableSize && 2 * k + 1 <= largestValue; ++k) {
      CK_TRY(CkMontMultiplyFixed(table[k - 1], accumulator, m, mPrime, table[k]));
    }
  }
  return CkModExpWindowLoop(table, tableSize, list, count, mPrime, accumulator, m, r, CkMontSquareFixed,
                            CkMontMultiplyFixed, progress);
}

int CkModExpWindowLoop(const CkBigInt* table, uint32_t tableSize, const CkExponentWindow* list, uint32_t count,
                       CkWord mPrime, CkBigInt& accumulator, const CkBigInt& m, CkBigInt& r, CkMontSquareRoutine square,
                       CkMontMultiplyRoutine multiply, const CkProgress* progress) {
  if (CkProgressCheck(progress)) return CkArithStatus::kCancelled;
  CK_TRY(CkBigIntCopy(table[0], accumulator));
  // Every product goes to r and is swapped back, so no words are copied.
  for (uint32_t i = 0; i < count / kNumbersPerWindow && list[i].squarings != 0; ++i) {
    if (CkProgressCheck(progress)) return CkArithStatus::kCancelled;
    // A step takes the exponent reached so far from e to e * 2^squarings + value; 3 squarings and
    // value 3 turn 5 into 43.
    for (uint32_t done = 0; done < list[i].squarings; ++done) {
      CK_TRY(square(accumulator, m, mPrime, r));
      CkBigIntSwap(accumulator, r);
    }
    if (list[i].value == 0) continue;
    if (list[i].value / 2 >= tableSize) return CkArithStatus::kMalformed;
    CK_TRY(multiply(table[list[i].value / 2], accumulator, m, mPrime, r));
    CkBigIntSwap(accumulator, r);
  }
  return CkMontConvertOut(accumulator, m, mPrime, r);
}
