#pragma once

#include "crypto/toolkit/bignum/modular.h"
#include "crypto/toolkit/bignum/montgomery.h"
#include "crypto/toolkit/core/bytes.h"

// The arithmetic that a curve's record supplies for its field.
struct CkEcFieldOperations {
  decltype(&CkBigIntFromBytes) fromBytes = CkBigIntFromBytes;
  decltype(&CkBigIntToFixedBytes) toBytes = CkBigIntToFixedBytes;
  decltype(&CkBigIntCopy) copy = CkBigIntCopy;
  decltype(&CkMontConstant) constant = CkMontConstant;
  decltype(&CkMontConvertIn) convertIn = CkMontConvertIn;
  decltype(&CkMontConvertOut) convertOut = CkMontConvertOut;
  decltype(&CkMontSquare) square = CkMontSquare;
  decltype(&CkMontMultiply) multiply = CkMontMultiply;
  decltype(&CkModInverse) invert = CkModInverse;
  decltype(&CkModSub) subtract = CkModSub;
  decltype(&CkModAdd) add = CkModAdd;
  decltype(&CkModHalve) halve = CkModHalve;
};

inline constexpr CkEcFieldOperations kCkPrimeFieldOperations;

// GF(p), its elements held in Montgomery form. The output comes last and may be an input.
//
// The first failure is remembered and turns all later operations into nothing, so that a formula can be written
// straight through and Status asked at the end.
class CkPrimeField {
 public:
  CkPrimeField(const CkEcFieldOperations& operations, CkBytes prime);

  // A CkArithStatus.
  [[nodiscard]] int Status() const { return status_; }
  const CkBigInt& One() const { return one_; }

  // The big-endian number must be below p.
  void Read(CkBytes bytes, CkBigInt& r);
  void Write(const CkBigInt& a, uint32_t length, uint8_t* out);

  void Copy(const CkBigInt& a, CkBigInt& r) { Compute(r, operations_.copy, a); }
  void Add(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) { Compute(r, operations_.add, a, b, p_); }
  void Subtract(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) { Compute(r, operations_.subtract, a, b, p_); }
  void Negate(const CkBigInt& a, CkBigInt& r) { Subtract(p_, a, r); }
  void Double(CkBigInt& r) { Add(r, r, r); }
  void Halve(CkBigInt& r) { Run(operations_.halve, p_, r); }
  void Square(const CkBigInt& a, CkBigInt& r) { Compute(r, operations_.square, a, p_, pPrime_); }
  void Multiply(const CkBigInt& a, const CkBigInt& b, CkBigInt& r) {
    Compute(r, operations_.multiply, a, b, p_, pPrime_);
  }
  void Invert(const CkBigInt& a, CkBigInt& r);

 private:
  template <class Operation, class... Arguments>
  void Run(Operation operation, Arguments&&... arguments) {
    if (status_ == CkArithStatus::kOk) status_ = operation(arguments...);
  }

  template <class Operation, class... Inputs>
  void Compute(CkBigInt& r, Operation operation, const Inputs&... inputs) {
    Run(operation, inputs..., result_);
    CkBigIntSwap(result_, r);
  }

  const CkEcFieldOperations& operations_;
  int status_ = CkArithStatus::kOk;
  CkBigInt p_;
  CkWord pPrime_ = 0;
  CkBigInt one_;
  CkBigInt result_;
};
