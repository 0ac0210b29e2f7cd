// Modular exponentiation by sliding windows over Montgomery products.
//
// The progress function is asked before every window; when it says stop, the status is kCancelled.
#pragma once

#include "crypto/toolkit/bignum/montgomery.h"
#include "crypto/toolkit/core/holders.h"
#include "crypto/toolkit/core/progress.h"

// r = base^exponent mod m. kNotBelowModulus unless base < m; kBadModulus for an even m, except that the
// exponents 0 and 1 need no arithmetic and accept any m.
[[nodiscard]] int CkModExp(const CkBigInt& base, const CkBigInt& exponent, const CkBigInt& m, CkBigInt& r,
                           const CkProgress* progress);

// The exponents 0 to 3, for any m; bitLength is that of the exponent.
[[nodiscard]] int CkModExpSmall(const CkBigInt& base, const CkBigInt& exponent, const CkBigInt& m, CkBigInt& r,
                                uint32_t bitLength, const CkProgress* progress);
[[nodiscard]] int CkModCube(const CkBigInt& a, const CkBigInt& m, CkBigInt& r, const CkProgress* progress);

// The stages of CkModExp.

// One step of a recoded exponent. The exponent's top bit is the starting value and belongs to no step.
struct CkExponentWindow {
  uint32_t squarings;  // 0 ends the list
  uint32_t value;      // the odd power to multiply in after the squarings, or 0 for none
};

int CkExponentWindowSize(uint32_t bitLength);

// Reads the step that begins at bit `position` and runs downward.
void CkExponentNextWindow(const CkBigInt& exponent, int position, int windowSize, uint32_t& bitsConsumed,
                          uint32_t& value);

// Fills the list, which must be empty (else kMalformed). The count is of 32-bit numbers, two for each entry.
[[nodiscard]] int CkExponentRecode(const CkBigInt& exponent, int& windowSize, CkArray<CkExponentWindow>& list,
                                   uint32_t& count, uint32_t& largestValue);

[[nodiscard]] int CkModExpWindowed(const CkBigInt& base, const CkExponentWindow* list, uint32_t count, int windowSize,
                                   uint32_t largestValue, const CkBigInt& m, CkWord mPrime, CkBigInt& r,
                                   const CkProgress* progress);

// Entry k of the table is base^(2k + 1) in Montgomery form; a step beyond the table is kMalformed.
[[nodiscard]] int CkModExpWindowLoop(const CkBigInt* table, uint32_t tableSize, const CkExponentWindow* list,
                                     uint32_t count, CkWord mPrime, CkBigInt& accumulator, const CkBigInt& m,
                                     CkBigInt& r, CkMontSquareRoutine square, CkMontMultiplyRoutine multiply,
                                     const CkProgress* progress);
