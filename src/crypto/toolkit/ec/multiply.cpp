#include "crypto/toolkit/ec/multiply.h"

#include "crypto/toolkit/core/status.h"
#include "crypto/toolkit/ec/curve.h"
#include "crypto/toolkit/ec/tables.h"

namespace {

constexpr uint8_t kUncompressedPoint = 0x04;

// The signed-binary method of ANSI X9.62: the digits of k are those of 3k less those of k, shifted down by one.
int MultiplyGeneral(CkEcCurve& curve, const CkBigInt& k, const uint8_t* coordinates, CkEcPoint& sum) {
  CkBigInt triple;
  CK_TRY(CkBigIntAdd(k, k, triple));
  CK_TRY(CkBigIntAddInPlace(k, triple));
  CkEcPoint point, opposite;
  curve.Read(coordinates, point);
  curve.Read(coordinates, opposite);
  curve.Negate(opposite);
  for (uint32_t i = CkBigIntBitLength(triple) - 1; i > 0; --i) {
    curve.Double(sum);
    if (CkBigIntBitAt(triple, i) != CkBigIntBitAt(k, i)) curve.Add(CkBigIntBitAt(triple, i) ? point : opposite, sum);
  }
  return CkArithStatus::kOk;
}

// Reads the scalar in signed windows, each a digit of at most half the window's range, and sums their entries. The
// digits that are twice a tabled value have a sum of their own, which is doubled once at the end.
void MultiplyFixedBase(CkEcCurve& curve, const CkBigInt& k, const CkEcTableShape& layout, const uint8_t* entries,
                       CkEcPoint& sum) {
  const uint32_t range = 1U << layout.windowBits;
  CkEcPoint entry, halves;
  bool carry = false;
  for (uint32_t column = 0; column <= layout.columns; ++column) {
    uint32_t digit = carry;
    for (uint32_t bit = 0; bit < layout.windowBits; ++bit)
      digit += CkBigIntBitAt(k, column * layout.windowBits + bit) << bit;
    carry = digit > range / 2;
    if (carry) digit = range - digit;
    if (digit == 0) continue;

    const bool tabled = CkEcIsTabledValue(digit);
    const uint32_t index = column * layout.valuesPerColumn + CkEcCountTabledValues(tabled ? digit : digit / 2) - 1;
    curve.Read(entries + index * layout.entryLength, entry);
    if (carry) curve.Negate(entry);
    curve.Add(entry, tabled ? sum : halves);
  }
  curve.Double(halves);
  curve.Add(halves, sum);
}

int Multiply(CkEcCurve& curve, CkBytes scalar, CkBytes point, const CkBytes* tables, const CkEcParams& params,
             CkEcPoint& product) {
  if (CkBitLengthOfOctets(scalar.data, scalar.length) == 0) return CkArithStatus::kOk;
  CkBigInt k;
  CK_TRY(CkBigIntFromBytes(scalar.data, scalar.length, k));

  CkEcTableShape layout;
  const uint8_t* entries = nullptr;
  if (!tables || CkEcFindTable(params, *tables, point, &layout, &entries) != CkMethodStatus::kOk ||
      CkBigIntBitLength(k) > layout.columns * layout.windowBits) {
    return MultiplyGeneral(curve, k, point.data + 1, product);
  }
  MultiplyFixedBase(curve, k, layout, entries, product);
  return CkArithStatus::kOk;
}

}  // namespace

int CkEcMultiply(CkBytes scalar, CkBytes point, const CkBytes* tables, uint8_t* output, uint32_t* outputLength,
                 uint32_t capacity, const CkEcParams& params) {
  if (point.length != params.PointLength()) return CkMethodStatus::kBadData;
  if (capacity < point.length) return CkMethodStatus::kOutputTooSmall;
  CkEcCurve curve;
  CK_TRY(curve.SetUp(params));

  CkEcPoint product;
  CK_TRY(CkBigIntMapError(Multiply(curve, scalar, point, tables, params, product)));
  output[0] = kUncompressedPoint;
  curve.Write(product, output + 1);
  CK_TRY(curve.Status());
  *outputLength = point.length;
  return CkMethodStatus::kOk;
}
