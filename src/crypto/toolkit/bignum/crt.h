// Exponentiation modulo a product of known odd primes, by the Chinese remainder theorem.
#pragma once

#include "crypto/toolkit/bignum/bigint.h"
#include "crypto/toolkit/core/progress.h"

// r = c^d modulo the product of `count` primes, at least two, laid out as in an RSA private key (RFC 8017):
//   primes        p, q, r3, ...
//   exponents     d mod (p - 1), d mod (q - 1), d mod (r3 - 1), ...
//   coefficients  1/q mod p, 1/(p * q) mod r3, ...; one fewer than the primes
// kCancelled, kDivisionByZero for a zero prime, kBadModulus for an even one.
[[nodiscard]] int CkCrtCombine(const CkBigInt& c, int count, const CkBigInt* primes, const CkBigInt* exponents,
                               const CkBigInt* coefficients, CkBigInt& r, const CkProgress* progress);

[[nodiscard]] int CkCrtCombine2(const CkBigInt& c, const CkBigInt& p, const CkBigInt& q, const CkBigInt& dP,
                                const CkBigInt& dQ, const CkBigInt& qInverse, CkBigInt& r, const CkProgress* progress);
