#include "crypto/toolkit/ec/curve.h"

#include <algorithm>

#include "crypto/toolkit/core/status.h"

int CkEcCurve::SetUp(const CkEcParams& params) {
  if (field_) return CkMethodStatus::kInternal;
  if (!params.fieldOperations) return CkMethodStatus::kBadParameter;
  field_.emplace(*params.fieldOperations, params.field);
  length_ = params.ElementLength();
  field_->Read(params.a, a_);
  coefficient_ = Classify();
  return Status();
}

CkEcCurve::Coefficient CkEcCurve::Classify() {
  CkPrimeField& f = *field_;
  if (CkBigIntIsZero(a_)) return Coefficient::Zero;
  if (CkBigIntCompare(a_, f.One()) == 0) return Coefficient::One;
  f.Add(a_, f.One(), t_);
  f.Add(t_, f.One(), t_);
  f.Add(t_, f.One(), t_);
  return CkBigIntIsZero(t_) ? Coefficient::MinusThree : Coefficient::General;
}

void CkEcCurve::Read(const uint8_t* coordinates, CkEcPoint& r) {
  CkPrimeField& f = *field_;
  f.Read({coordinates, length_}, r.x);
  f.Read({coordinates + length_, length_}, r.y);
  f.Copy(CkBigIntIsZero(r.x) && CkBigIntIsZero(r.y) ? r.x : f.One(), r.z);
}

void CkEcCurve::Write(const CkEcPoint& point, uint8_t* coordinates) {
  CkPrimeField& f = *field_;
  std::fill_n(coordinates, 2 * length_, 0);
  if (point.AtInfinity()) return;
  f.Invert(point.z, w_);
  Scale(point, w_, u_, s_);
  f.Write(u_, length_, coordinates);
  f.Write(s_, length_, coordinates + length_);
}

void CkEcCurve::Copy(const CkEcPoint& point, CkEcPoint& r) {
  field_->Copy(point.x, r.x);
  field_->Copy(point.y, r.y);
  field_->Copy(point.z, r.z);
}

// m = 3x^2 + az^4
void CkEcCurve::TangentSlope(const CkEcPoint& point, CkBigInt& m) {
  CkPrimeField& f = *field_;
  if (coefficient_ != Coefficient::Zero) f.Square(point.z, u_);
  if (coefficient_ == Coefficient::MinusThree) {
    f.Subtract(point.x, u_, v_);
    f.Add(point.x, u_, u_);
    f.Multiply(v_, u_, v_);
  } else {
    f.Square(point.x, v_);
  }
  f.Add(v_, v_, m);
  f.Add(m, v_, m);
  if (coefficient_ == Coefficient::Zero || coefficient_ == Coefficient::MinusThree) return;
  f.Square(u_, u_);
  if (coefficient_ == Coefficient::General) f.Multiply(u_, a_, u_);
  f.Add(m, u_, m);
}

void CkEcCurve::Double(CkEcPoint& r) {
  if (r.AtInfinity()) return;
  CkPrimeField& f = *field_;
  TangentSlope(r, m_);
  // z' = 2yz
  f.Multiply(r.y, r.z, r.z);
  f.Double(r.z);
  // s = 4xy^2, t = 8y^4
  f.Square(r.y, t_);
  f.Double(t_);
  f.Multiply(r.x, t_, s_);
  f.Double(s_);
  f.Square(t_, t_);
  f.Double(t_);
  // x' = m^2 - 2s
  f.Square(m_, r.x);
  f.Subtract(r.x, s_, r.x);
  f.Subtract(r.x, s_, r.x);
  // y' = m(s - x') - t
  f.Subtract(s_, r.x, s_);
  f.Multiply(m_, s_, r.y);
  f.Subtract(r.y, t_, r.y);
}

// The point's x times z^2, and its y times z^3.
void CkEcCurve::Scale(const CkEcPoint& point, const CkBigInt& z, CkBigInt& x, CkBigInt& y) {
  CkPrimeField& f = *field_;
  if (CkBigIntCompare(z, f.One()) == 0) {
    f.Copy(point.x, x);
    f.Copy(point.y, y);
    return;
  }
  f.Square(z, y);
  f.Multiply(point.x, y, x);
  f.Multiply(y, z, y);
  f.Multiply(point.y, y, y);
}

void CkEcCurve::Add(const CkEcPoint& point, CkEcPoint& r) {
  if (point.AtInfinity()) return;
  if (r.AtInfinity()) return Copy(point, r);
  CkPrimeField& f = *field_;
  // Over a common denominator: w and r_ are the differences of the coordinates, t and m their sums.
  Scale(r, point.z, t_, m_);
  Scale(point, r.z, u_, s_);
  f.Subtract(t_, u_, w_);
  f.Subtract(m_, s_, r_);
  // Equal points have no chord. Opposite points need no case of their own: w = 0 makes z' zero.
  if (CkBigIntIsZero(w_) && CkBigIntIsZero(r_)) return Double(r);
  f.Add(t_, u_, t_);
  f.Add(m_, s_, m_);
  // z' = z0 z1 w
  f.Multiply(r.z, point.z, r.z);
  f.Multiply(r.z, w_, r.z);
  // x' = r^2 - tw^2
  f.Square(w_, u_);
  f.Multiply(t_, u_, t_);
  f.Square(r_, r.x);
  f.Subtract(r.x, t_, r.x);
  // y' = ((tw^2 - 2x')r - mw^3) / 2
  f.Subtract(t_, r.x, v_);
  f.Subtract(v_, r.x, v_);
  f.Multiply(v_, r_, v_);
  f.Multiply(u_, w_, u_);
  f.Multiply(m_, u_, m_);
  f.Subtract(v_, m_, r.y);
  f.Halve(r.y);
}
