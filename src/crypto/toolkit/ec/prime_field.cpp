/*
 * Moves numbers in and out of Montgomery form, in which the curve formulas keep them; the
 * constructor must load p_ first, because the later steps compute with it.
 */
#include "crypto/toolkit/ec/prime_field.h"

CkPrimeField::CkPrimeField(const CkEcFieldOperations& operations, CkBytes prime) : operations_(operations) {
  static constexpr uint8_t kOne[] = {1};
  Run(operations_.fromBytes, prime.data, prime.length, p_);
  Run(operations_.constant, p_, pPrime_);
  Read(CkBytesOf(kOne), one_);
}

void CkPrimeField::Read(CkBytes bytes, CkBigInt& r) {
  Run(operations_.fromBytes, bytes.data, bytes.length, r);
  Compute(r, operations_.convertIn, r, p_);
}

void CkPrimeField::Write(const CkBigInt& a, uint32_t length, uint8_t* out) {
  uint32_t written = 0;
  Run(operations_.convertOut, a, p_, pPrime_, result_);
  Run(operations_.toBytes, result_, length, length, written, out);
}

// The inverse is taken of the plain number. With p = 7 and R = 2, 3 is held as 6; it goes out to
// 3, inverts to 5 and comes back as 3, whereas inverting 6 directly gives 6.
void CkPrimeField::Invert(const CkBigInt& a, CkBigInt& r) {
  Compute(r, operations_.convertOut, a, p_, pPrime_);
  Compute(r, operations_.invert, r, p_);
  Compute(r, operations_.convertIn, r, p_);
}
