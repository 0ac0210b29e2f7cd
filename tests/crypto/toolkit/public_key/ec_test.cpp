/*
 * Tests elliptic curve multiplication, its precomputed tables and the named curves, largely by
 * checking results against one another. Curve fetches a record by number, Multiply runs the
 * record's own function with or without tables, and Tables builds them in a buffer of exactly the
 * reported size. Points are an octet 4 followed by x and y, and 4 with zeros stands for infinity.
 * Tiny curves over GF(251) are compared with a slow affine addition written here.
 */
#include <bitset>
#include <optional>

#include <gmock/gmock.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/ec/multiply.h"
#include "crypto/toolkit/ec/named_curves.h"
#include "crypto/toolkit/ec/tables.h"

namespace Testing {
namespace {

Bytes Copy(CkBytes bytes) { return {bytes.begin(), bytes.end()}; }

CkEcParams Curve(uint32_t id) {
  CkEcParams params;
  EXPECT_EQ(CkEcCurveRecord(id, &params), 0);
  return params;
}

// Fills the result with 0xEE beforehand so that octets the multiplication leaves unwritten show up
// in comparisons. The curve must carry a multiply function, which polynomial-basis records such as
// 4100 are not expected to offer.
Bytes Multiply(const CkEcParams& params, const Bytes& scalar, CkBytes point, const Bytes* tables = nullptr) {
  const CkBytes given = tables ? CkBytesOf(*tables) : CkBytes{};
  Bytes product(point.length, 0xEE);
  uint32_t length = 0;
  EXPECT_EQ(params.multiply(CkBytesOf(scalar), point, tables ? &given : nullptr, product.data(), &length, point.length,
                            params),
            0);
  EXPECT_EQ(length, point.length);
  return product;
}

Bytes Tables(const CkEcParams& params, CkBytes point, CkEcTableMode mode = CkEcTableMode::OneTable) {
  const auto build = mode == CkEcTableMode::OneTable ? CkEcBuildTable : CkEcBuildTables;
  uint32_t size = 0;
  uint32_t length = 0;
  EXPECT_EQ(CkEcTableSize(params, &size, mode), 0);
  Bytes tables(size);
  EXPECT_EQ(build(params, point, mode, tables.data(), &length, size), 0);
  EXPECT_EQ(length, size);
  return tables;
}

TEST(NamedCurves, IdentifiersMapBothWays) {
  const std::pair<uint32_t, const char*> known[] = {
      {4096, "06082a8648ce3d030001"}, {4115, "06082a8648ce3d030014"}, {4116, "06082a8648ce3d030101"},
      {4122, "06082a8648ce3d030107"}, {4123, "06052b81040021"},       {4125, "06052b81040023"},
      {4126, "06052b81040001"},       {4128, "06052b8104000f"},       {4144, "06052b81040027"}};
  CkBuffer identifier;
  uint32_t found = 0;
  for (const auto& [id, hex] : known) {
    ASSERT_EQ(CkEcCurveToOid(id, &identifier), 0);
    EXPECT_EQ(ToHex(CkBytesOf(identifier)), hex);
    EXPECT_EQ(CkEcCurveFromOid(CkBytesOf(identifier), &found), 0);
    EXPECT_EQ(found, id);
  }
  for (const uint32_t id : {4095, 4127, 4145, 4146, 4150, 4151}) EXPECT_EQ(CkEcCurveToOid(id, &identifier), 1) << id;
  // Among these are arcs just outside the known runs, a gap at arc 10 and a valid identifier with
  // one octet too many. A failed look-up sets found to 12203.
  for (const char* hex : {"", "06082a8648ce3d030000", "06082a8648ce3d030015", "06082a8648ce3d030108", "06052b81040000",
                          "06052b8104000a", "06052b8104002100"}) {
    EXPECT_EQ(CkEcCurveFromOid(CkBytesOf(FromHex(hex)), &found), 1) << hex;
    EXPECT_EQ(found, 12203U);
  }
  EXPECT_EQ(CkEcSecArcToId(16, &found), 0);
  EXPECT_EQ(found, 4134U);
  EXPECT_EQ(CkEcIdToSecArc(4136, &found), 0);
  EXPECT_EQ(found, 17U);
  EXPECT_EQ(CkEcIdToSecArc(4122, &found), 1);
}

using Polynomial = std::bitset<576>;

Polynomial ToPolynomial(CkBytes bytes) {
  Polynomial value;
  for (const uint8_t byte : bytes) value = value << 8 | Polynomial(byte);
  return value;
}

TEST(NamedCurves, PolynomialBasisPointsLieOnTheirCurves) {
  int checked = 0;
  for (uint32_t id = 4096; id <= 4150; ++id) {
    const CkEcParams curve = Curve(id);
    ASSERT_EQ(curve.base.length, curve.PointLength()) << id;
    if (curve.fieldType != CkEcFieldType::kPolynomialBasis) continue;
    const Polynomial modulus = ToPolynomial(curve.field);
    const auto times = [&](Polynomial a, const Polynomial& b) {
      Polynomial product;
      // Shift and add: a is multiplied by x in each round and reduced as soon as bit curve.size
      // appears. With size 3 and modulus 1011, 100 becomes 1000 and then 0011.
      for (uint32_t i = 0; i < curve.size; ++i) {
        if (b[i]) product ^= a;
        if ((a <<= 1)[curve.size]) a ^= modulus;
      }
      return product;
    };
    const Polynomial x = ToPolynomial(curve.base.After(1).First(curve.ElementLength()));
    const Polynomial y = ToPolynomial(curve.base.After(1 + curve.ElementLength()));
    // The curve equation y^2 + xy = x^3 + ax^2 + b with common factors taken out. Addition is XOR,
    // so y(y + x) stands on the left and x^2(x + a) + b on the right.
    EXPECT_EQ(times(y, y ^ x), times(times(x, x), x ^ ToPolynomial(curve.a)) ^ ToPolynomial(curve.b)) << id;
    ++checked;
  }
  EXPECT_EQ(checked, 26);
}

TEST(NamedCurves, PrimeBasePointsHaveTheirOrderByBothMethods) {
  int checked = 0;
  for (uint32_t id = 4096; id <= 4150; ++id) {
    const CkEcParams curve = Curve(id);
    if (!curve.multiply) continue;
    SCOPED_TRACE(id);
    const Bytes tables = Tables(curve, curve.base);
    Bytes infinity(curve.base.length);
    infinity[0] = 4;
    EXPECT_EQ(Multiply(curve, Copy(curve.order), curve.base), infinity);
    EXPECT_EQ(Multiply(curve, Copy(curve.order), curve.base, &tables), infinity);
    EXPECT_EQ(Multiply(curve, {1}, curve.base), Copy(curve.base));
    // The coefficient b merely serves as a long scalar on which both methods must agree.
    EXPECT_EQ(Multiply(curve, Copy(curve.b), curve.base, &tables), Multiply(curve, Copy(curve.b), curve.base));
    ++checked;
  }
  EXPECT_EQ(checked, 15);

  // Numbers 4146 to 4150 reuse these curves with twice the base point. The order of the list
  // matters, as variant counts up alongside: 4148, for one, belongs to 4122.
  uint32_t variant = 4146;
  for (const uint32_t id : {4116, 4123, 4122, 4124, 4125}) {
    EXPECT_EQ(Copy(Curve(variant++).base), Multiply(Curve(id), {2}, Curve(id).base)) << id;
  }
}

TEST(EcMultiply, GivesThePublicKeyThatOpenSslDerives) {
  const CkEcParams curve = Curve(4122);
  EXPECT_EQ(
      ToHex(Multiply(curve, FromHex("8b4214bf33d25d960745618ed557470771c90563a89faf45594a3b556f721522"), curve.base)),
      "04553264a788f2d4b52e580926f2731f1dc56a3ef0f012c8725ba96a3c5483e7de"
      "8861669ee39626b163a50eed1587b25e69d5913195d8f1eba2c8fb9df11b95c7");
}

// Curves over GF(251), on which every special case of the addition comes up, against the schoolbook affine law.
constexpr int kPrime = 251;
using SmallPoint = std::optional<std::pair<int, int>>;

// In C++ the remainder of a negative number is not positive: -3 % 251 is -3, and adding 251 gives
// 248.
int Mod(int value) { return (value % kPrime + kPrime) % kPrime; }

// Adds q to p, where an empty p is infinity and q never is. For a = 1, doubling (0, 1) has rise 1
// and run 2, so slope 126, and gives (63, 93).
SmallPoint Sum(SmallPoint p, std::pair<int, int> q, int a) {
  if (!p) return q;
  const auto [x, y] = *p;
  // Opposite points, including a point with y = 0 added to itself, have to leave here: their run
  // is 0 modulo 251, and the search for a slope below would not end.
  if (x == q.first && Mod(y + q.second) == 0) return {};
  const int rise = *p == q ? 3 * x * x + a : q.second - y;
  const int run = *p == q ? 2 * y : q.first - x;
  // Finds rise / run by trial, which needs no modular inverse; 251 is prime and run is not 0
  // modulo it, so a slope exists below 251.
  int slope = 0;
  while (Mod(slope * run - rise) != 0) ++slope;
  const int sumX = Mod(slope * slope - x - q.first);
  return {{sumX, Mod(slope * (x - sumX) - y)}};
}

TEST(EcMultiply, AgreesWithRepeatedAdditionForEveryKindOfCoefficient) {
  const uint8_t prime[] = {kPrime};
  for (const uint8_t a : {0, 1, kPrime - 3, 7}) {
    CkEcParams curve = {.field = CkBytesOf(prime), .a = {&a, 1}, .size = 8};
    CkEcAttachOperations(curve);
    // The formulas do not use b, so each point picks the curve that passes through it. The last has order two.
    for (const Bytes& point : {Bytes{4, 3, 10}, Bytes{4, 0, 1}, Bytes{4, 9, 0}}) {
      const Bytes tables = Tables(curve, CkBytesOf(point));
      SmallPoint sum;
      // The table has room for twelve bits.
      for (int k = 0; k < 4200; sum = Sum(sum, {point[1], point[2]}, a), ++k) {
        // A skipped k still advances sum in the loop header, so sum is k times the point when
        // checking resumes. From 4096 on the scalar exceeds twelve bits, and the result must be
        // right all the same.
        if (k > 300 && k < 4000) continue;
        const Bytes scalar = {uint8_t(k >> 8), uint8_t(k)};
        const Bytes expected = {4, uint8_t(sum ? sum->first : 0), uint8_t(sum ? sum->second : 0)};
        ASSERT_EQ(Multiply(curve, scalar, CkBytesOf(point)), expected) << +a << ", " << k;
        ASSERT_EQ(Multiply(curve, scalar, CkBytesOf(point), &tables), expected) << +a << ", " << k;
      }
    }
    EXPECT_EQ(Multiply(curve, {5}, CkBytesOf(Bytes{4, 0, 0})), (Bytes{4, 0, 0}));
  }
}

TEST(EcTables, HoldTheirEntriesColumnByColumn) {
  const CkEcParams curve = Curve(4122);
  const CkBytes second = Curve(4148).base;
  const Bytes tables = Tables(curve, second, CkEcTableMode::CompactSecondTable);
  // The first table has 52 columns of 11 entries for five bits each, plus one for the final carry:
  // 52 * 11 + 1 = 573 entries of 64 octets. The second has 128 columns of two entries for two bits
  // each, plus its carry entry.
  constexpr size_t kSecondStart = 2 + 573 * 64;
  ASSERT_EQ(tables.size(), kSecondStart + 1 + (128 * 2 + 1) * 64);
  EXPECT_EQ((Bytes{tables[0], tables[1], tables[kSecondStart]}), (Bytes{2, 32, 4}));

  const auto expectEntry = [&](size_t offset, const Bytes& scalar, CkBytes point) {
    EXPECT_EQ(ToHex({&tables[offset], 64}), ToHex(Multiply(curve, scalar, point)).substr(2)) << offset;
  };
  size_t offset = 2 + 11 * 64;
  // Starts at column one, whose entries stand for value * 32. For 9 that is 288, sent as the
  // octets 1 and 32.
  for (const int value : {1, 3, 4, 5, 7, 9, 11, 12, 13, 15, 16}) {
    expectEntry(std::exchange(offset, offset + 64), {uint8_t(value >> 3), uint8_t(value << 5)}, curve.base);
  }
  // The scalar is 2^260, the weight just beyond 52 columns of five bits.
  expectEntry(kSecondStart - 64, FromHex("10" + std::string(64, '0')), curve.base);
  // Entry 3 is the second one of column one: 3 * 4 = 12.
  expectEntry(kSecondStart + 1 + 3 * 64, {12}, second);

  // The column width varies with the curve: 40 columns of six bits reach 240 bits for 4119, and 96
  // of four reach 384 for 4124.
  for (const auto& [id, size] : {std::pair(4119, 2 + (40 * 21 + 1) * 60), {4124, 2 + (96 * 5 + 1) * 96}}) {
    uint32_t found = 0;
    EXPECT_EQ(CkEcTableSize(Curve(id), &found, CkEcTableMode::OneTable), 0);
    EXPECT_EQ(found, size);
  }
}

TEST(EcTables, AreUsedOnlyWhereTheyFit) {
  const CkEcParams curve = Curve(4116);
  const CkBytes second = Curve(4146).base;
  const Bytes allOnes(24, 0xFF);
  const Bytes tables = Tables(curve, second, CkEcTableMode::CompactSecondTable);
  EXPECT_EQ(Multiply(curve, allOnes, second, &tables), Multiply(curve, allOnes, second));

  // The final carry takes the last entry, so spoiling that shows whether the table was used.
  Bytes spoilt = tables;
  spoilt.back() ^= 1;
  EXPECT_NE(Multiply(curve, allOnes, second, &spoilt), Multiply(curve, allOnes, second));

  Bytes unknownKind = spoilt;
  unknownKind[1] = 8;
  Bytes truncated(spoilt.begin(), spoilt.end() - 1);
  for (const Bytes* unusable : {&unknownKind, &truncated}) {
    EXPECT_EQ(Multiply(curve, allOnes, second, unusable), Multiply(curve, allOnes, second));
  }
  // These tables were built for the base point and its double, so three times the base point must
  // be worked out without them.
  const Bytes third = Multiply(curve, {3}, curve.base);
  EXPECT_EQ(Multiply(curve, {5}, CkBytesOf(third), &tables), Multiply(curve, {15}, curve.base));
}

TEST(EcMultiply, RefusesBadArguments) {
  const CkEcParams curve = Curve(4116);
  const CkEcParams binary = Curve(4100);
  Bytes out(100);
  uint32_t length = 0;
  // Without its leading octet the point is 48 octets long instead of 49. The plain numbers are
  // method statuses: 5 is bad data, 10 output too small, 15 out of range and 16 no memory.
  EXPECT_EQ(CkEcMultiply(curve.b, curve.base.After(1), nullptr, out.data(), &length, 49, curve), 5);
  EXPECT_EQ(CkEcMultiply(curve.b, CkBytesOf(Bytes(49, 0xFF)), nullptr, out.data(), &length, 49, curve), 5);
  EXPECT_EQ(CkEcMultiply(curve.b, curve.base, nullptr, out.data(), &length, 48, curve), 10);
  EXPECT_EQ(CkEcMultiply(curve.b, binary.base, nullptr, out.data(), &length, 49, binary), 15);
  EXPECT_EQ(CkEcBuildTable(curve, curve.base, CkEcTableMode::OneTable, out.data(), &length, 100), 10);
  EXPECT_EQ(CkEcTableSize({.size = 1 << 20}, &length, CkEcTableMode::OneTable), 10);
  ExpectSurvivesFailedAllocations(
      [&] { return CkEcMultiply(curve.b.First(1), curve.base, nullptr, out.data(), &length, 49, curve); }, 16);
}

const CkEcParams& BoundParams(const CkAlgorithmHolder& algorithm) {
  const void* value = nullptr;
  EXPECT_EQ(CkAlgorithmGetParams(&value, algorithm.Get(), CkParamEcParams), 0);
  return *static_cast<const CkEcParams*>(value);
}

TEST(EcParams, AreCopiedFromANamedOrASpeltOutCurve) {
  // With just fieldType given, its value is taken as a curve number, and binding replaces it by
  // the full record.
  const CkEcParams byId = {.fieldType = 4122};
  const CkAlgorithmHolder named = MakeAlgorithm(CkParamEcParams, &byId);
  const CkEcParams& bound = BoundParams(named);
  EXPECT_EQ(std::tuple(bound.curveId, bound.fieldType, bound.flag, bound.size), std::tuple(4122, 0, 1, 256));

  CkEcParams given = Curve(4123);
  Bytes prime = Copy(given.field);
  given.field = CkBytesOf(prime);
  const CkAlgorithmHolder speltOut = MakeAlgorithm(CkParamEcParams, &given);
  // Wiping the caller's octets shows that the binding copied what the field view points at.
  prime.assign(prime.size(), 0);
  EXPECT_EQ(BoundParams(speltOut).curveId, 12203U);
  EXPECT_EQ(Multiply(BoundParams(speltOut), {2}, given.base), Copy(Curve(4147).base));

  CkAlgorithmHolder fresh;
  ASSERT_EQ(CkAlgorithmCreate(fresh.Put()), 0);
  EXPECT_EQ(CkAlgorithmSetParams(fresh.Get(), CkParamEcParams, nullptr), kOutOfRange);
}

TEST(EcParams, OnlyPrimeCurvesTakeTables) {
  const uint8_t formats[] = {1, 2};
  const CkBytes one = {formats, 1};
  const CkBytes two = {formats + 1, 1};
  const CkEcParams prime = {.fieldType = 4116};
  const CkAlgorithmHolder algorithm = MakeAlgorithm(CkParamEcParams, &prime);
  EXPECT_EQ(CkAlgorithmSetParams(algorithm.Get(), CkParamEcTwoTables, &one), kOutOfRange);
  // The first octet decides the slot: 2 goes to twoTables, 1 to tables, and setting one keeps the
  // other.
  ASSERT_EQ(CkAlgorithmSetParams(algorithm.Get(), CkParamEcTables, &two), 0);
  ASSERT_EQ(CkAlgorithmSetParams(algorithm.Get(), CkParamEcTables, &one), 0);
  EXPECT_EQ(*BoundParams(algorithm).tables, one);
  EXPECT_EQ(*BoundParams(algorithm).twoTables, two);

  const CkEcParams binary = {.fieldType = 4096};
  EXPECT_EQ(CkAlgorithmSetParams(MakeAlgorithm(CkParamEcParams, &binary).Get(), CkParamEcTables, &one), kNotBound);
}

}  // namespace
}  // namespace Testing
