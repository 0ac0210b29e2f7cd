// Unsigned integers of any size.
//
// Every operation takes its output last, and the output must not be one of the inputs unless the operation works in
// place. Inputs are expected, and outputs left, in normal form: no zero top word, except that zero itself is one zero
// word. Any operation that needs room can fail with kNoMemory; after a failure the outputs are undefined, but
// can still be written or freed.
#pragma once

#include <cstdint>

#include "crypto/toolkit/bignum/status.h"
#include "crypto/toolkit/bignum/word.h"

// Owns its words and wipes them on release. A new integer is empty: it must be written before it is read.
struct CkBigInt {
  CkBigInt() = default;
  CkBigInt(const CkBigInt&) = delete;
  CkBigInt& operator=(const CkBigInt&) = delete;
  ~CkBigInt();

  int32_t allocated = 0;
  int32_t used = 0;
  CkWord* words = nullptr;  // least significant first
};

// Storage.

// Makes an empty integer of uninitialised memory.
void CkBigIntInit(CkBigInt& x);
// Wipes and releases the words; the integer is empty again.
void CkBigIntFree(CkBigInt& x);
// Both make room for n words. Grow keeps the value and Reserve may discard it; a failure leaves the integer empty.
[[nodiscard]] int CkBigIntGrow(int64_t n, CkBigInt& x);
[[nodiscard]] int CkBigIntReserve(int64_t n, CkBigInt& x);
// Sets `used` from the highest non-zero word at or below the index.
void CkBigIntNormalise(int topIndex, CkBigInt& r);
void CkBigIntSwap(CkBigInt& x, CkBigInt& y);
[[nodiscard]] int CkBigIntCopy(const CkBigInt& source, CkBigInt& r);
[[nodiscard]] int CkBigIntSetWord(CkWord w, CkBigInt& r);

// Big-endian byte strings.

// kEmptyInput for no bytes.
[[nodiscard]] int CkBigIntFromBytes(const uint8_t* bytes, uint32_t length, CkBigInt& r);
// As few bytes as hold the value, at least one. kBufferTooSmall; kMalformed if not in normal form.
[[nodiscard]] int CkBigIntToBytes(const CkBigInt& a, uint32_t capacity, uint32_t& outLength, uint8_t* out);
// Exactly `length` bytes. kDoesNotFit when the value needs more or the capacity is less.
[[nodiscard]] int CkBigIntToFixedBytes(const CkBigInt& a, uint32_t length, uint32_t capacity, uint32_t& outLength,
                                       uint8_t* out);

// Comparison.

// 1, 0 or -1 as a is above, equal to or below b.
int CkBigIntCompare(const CkBigInt& a, const CkBigInt& b);
inline bool CkBigIntIsZero(const CkBigInt& a) { return a.used == 0 || (a.used == 1 && a.words[0] == 0); }
inline bool CkBigIntIsOne(const CkBigInt& a) { return a.used == 1 && a.words[0] == 1; }
inline int CkBigIntLowBit(const CkBigInt& a) { return a.used > 0 && (a.words[0] & 1) != 0; }
inline int CkBigIntIsEven(const CkBigInt& a) { return !CkBigIntLowBit(a); }

// Addition and subtraction. A result that would be negative is kNegative.

[[nodiscard]] int CkBigIntAdd(const CkBigInt& a, const CkBigInt& b, CkBigInt& r);
[[nodiscard]] int CkBigIntAddWord(CkWord w, CkBigInt& r);
// a may be r.
[[nodiscard]] int CkBigIntAddInPlace(const CkBigInt& a, CkBigInt& r);
[[nodiscard]] int CkBigIntSub(const CkBigInt& a, const CkBigInt& b, CkBigInt& r);
[[nodiscard]] int CkBigIntSubWord(CkWord w, CkBigInt& r);
[[nodiscard]] int CkBigIntSubInPlace(const CkBigInt& b, CkBigInt& r);
// sign * r = aSign * a - bSign * b, every sign being 1 or -1.
[[nodiscard]] int CkBigIntSignedSub(const CkBigInt& a, int aSign, const CkBigInt& b, int bSign, CkBigInt& r, int& sign);
// sign * r = a - b.
[[nodiscard]] int CkBigIntDifference(const CkBigInt& a, const CkBigInt& b, int& sign, CkBigInt& r);

// Multiplication and division. A zero divisor is kDivisionByZero.

[[nodiscard]] int CkBigIntMul(const CkBigInt& a, const CkBigInt& b, CkBigInt& r);
[[nodiscard]] int CkBigIntDivMod(const CkBigInt& a, const CkBigInt& b, CkBigInt& q, CkBigInt& r);
[[nodiscard]] int CkBigIntMod(const CkBigInt& a, const CkBigInt& b, CkBigInt& r);

// Two steps of a product in the making. They neither grow r nor update `used`: r must have room for the last carry.
// Adds w times the n words of a from aOffset into r at rOffset.
void CkBigIntMulAddRow(CkWord w, const CkBigInt& a, int aOffset, int n, CkBigInt& r, int rOffset);
// Adds the square of each word i of a into r at word 2i.
void CkBigIntAddSquares(const CkBigInt& a, CkBigInt& r);

// Bits and shifts. Bit indexes are never negative, and a shift by less than one does nothing.

// 0 for an empty integer; zero and one both have length 1. Saturates, so that a huge value never passes for a short
// one.
uint32_t CkBigIntBitLength(const CkBigInt& a);
// The leading zero bits of the top word.
void CkWordLeadingZeros(const CkBigInt& a, int& count);
// Both give 0 for a bit beyond the value.
uint32_t CkBigIntBitAt(const CkBigInt& a, uint32_t k);
void CkBigIntTestBit(int k, const CkBigInt& a, int& bit);
void CkBigIntClearBit(int k, CkBigInt& r);
[[nodiscard]] int CkBigIntSetBit(int k, CkBigInt& r);
// r = 2^k; kMalformed for a negative k.
[[nodiscard]] int CkBigIntSetPowerOfTwo(int k, CkBigInt& r);
[[nodiscard]] int CkBigIntShiftLeftWords(int k, CkBigInt& r);
[[nodiscard]] int CkBigIntShiftLeft(int k, CkBigInt& r);
void CkBigIntShiftRightWords(int k, CkBigInt& r);
void CkBigIntShiftRight(int k, CkBigInt& r);
void CkBigIntHalve(CkBigInt& r);
[[nodiscard]] int CkBigIntHalveInto(const CkBigInt& a, CkBigInt& r);
