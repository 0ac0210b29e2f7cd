#pragma once

#include <optional>

#include "crypto/toolkit/ec/params.h"
#include "crypto/toolkit/ec/prime_field.h"

// Jacobian coordinates: the affine point is (x / z^2, y / z^3). A new point is the one at infinity.
struct CkEcPoint {
  CkBigInt x, y, z;

  bool AtInfinity() const { return CkBigIntIsZero(z); }
};

// The group law of y^2 = x^3 + ax + b over a prime field (IEEE 1363, A.10). As in the field, a failure is remembered
// for Status, and the points are meaningless from then on.
class CkEcCurve {
 public:
  // Must succeed before anything else is called. kBadParameter for a binary field, kInternal when repeated.
  [[nodiscard]] int SetUp(const CkEcParams& params);
  // A CkMethodStatus, like that of SetUp.
  [[nodiscard]] int Status() const { return CkBigIntMapError(field_->Status()); }

  // Affine x and y, each as long as a field element. All zeros stand for infinity.
  void Read(const uint8_t* coordinates, CkEcPoint& r);
  void Write(const CkEcPoint& point, uint8_t* coordinates);

  void Copy(const CkEcPoint& point, CkEcPoint& r);
  void Negate(CkEcPoint& r) { field_->Negate(r.y, r.y); }
  void Double(CkEcPoint& r);
  // Any two points; cheaper for one that has just been read.
  void Add(const CkEcPoint& point, CkEcPoint& r);

 private:
  enum class Coefficient { Zero, One, MinusThree, General };

  Coefficient Classify();
  void TangentSlope(const CkEcPoint& point, CkBigInt& m);
  void Scale(const CkEcPoint& point, const CkBigInt& z, CkBigInt& x, CkBigInt& y);

  std::optional<CkPrimeField> field_;
  uint32_t length_ = 0;
  CkBigInt a_;
  Coefficient coefficient_ = Coefficient::General;
  // Temporaries, kept so that their memory is allocated once.
  CkBigInt m_, s_, t_, u_, v_, w_, r_;
};
