#pragma once

// What the arithmetic answers.
namespace CkArithStatus {
constexpr int kOk = 0;
constexpr int kCancelled = 1;  // by the progress function
constexpr int kNoMemory = 256;
constexpr int kEmptyInput = 258;
constexpr int kMalformed = 260;
constexpr int kBufferTooSmall = 261;
constexpr int kDivisionByZero = 262;
constexpr int kBadModulus = 263;  // zero, or even where it must be odd
constexpr int kNotBelowModulus = 264;
constexpr int kNegative = 265;
constexpr int kGcdOfZeros = 266;
constexpr int kNotInvertible = 267;
constexpr int kDoesNotFit = 268;
}  // namespace CkArithStatus

// The CkMethodStatus for an arithmetic status; a code that has none is returned as it is.
[[nodiscard]] int CkBigIntMapError(int code);

// Returns the status of a call that fails. Nearly every step of a formula can, and this keeps the formula readable.
#define CK_TRY(call)                                \
  do {                                              \
    if (const int failure = (call)) return failure; \
  } while (false)
