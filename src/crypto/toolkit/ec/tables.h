// Fixed-base tables: precomputed multiples of one point, which spare a multiplication all its doublings.
//
// Serialised, they are a format octet and then one or two tables. A table is its kind octet, 2^w for windows of w
// bits, and its entries, each an affine x and y. Column i holds t * 2^(w * i) * P for every tabled value t, and one
// last entry holds 2^(w * columns) * P.
//
// The functions answer a CkMethodStatus.
#pragma once

#include <bit>

#include "crypto/toolkit/ec/params.h"

constexpr uint8_t kCkEcOneTableFormat = 1;
constexpr uint8_t kCkEcTwoTableFormat = 2;

// Answered for a table that cannot serve.
constexpr int kCkEcUnusableTable = 1;

enum class CkEcTableMode {
  OneTable,
  TwoTables,
  CompactSecondTable,  // two tables, the second with windows of two bits
};

// Every digit is a tabled value or twice one: 1, 3, 4, 5, 7, 9, 11, 12, 13, 15, 16, ...
constexpr bool CkEcIsTabledValue(uint32_t value) { return value != 0 && std::countr_zero(value) % 2 == 0; }

// How many tabled values there are up to and including this one.
constexpr uint32_t CkEcCountTabledValues(uint32_t limit) {
  uint32_t count = 0;
  for (uint32_t value = 1; value <= limit; ++value) count += CkEcIsTabledValue(value);
  return count;
}

struct CkEcTableShape {
  uint32_t windowBits;
  uint32_t valuesPerColumn;
  uint32_t columns;
  uint32_t entryLength;
  uint64_t length;  // the kind octet included
};

// The kind must be 4, 16, 32 or 64.
[[nodiscard]] int CkEcTableLayout(const CkEcParams& params, uint8_t kind, CkEcTableShape* layout);

// The room that the serialised tables need.
[[nodiscard]] int CkEcTableSize(const CkEcParams& params, uint32_t* size, CkEcTableMode mode);

// The table of one point. It is the same in every mode.
[[nodiscard]] int CkEcBuildTable(const CkEcParams& params, CkBytes point, CkEcTableMode mode, uint8_t* output,
                                 uint32_t* outputLength, uint32_t capacity);

// The table of the curve's base point, then that of the second point.
[[nodiscard]] int CkEcBuildTables(const CkEcParams& params, CkBytes secondPoint, CkEcTableMode mode, uint8_t* output,
                                  uint32_t* outputLength, uint32_t capacity);

// Finds the complete table of this point, and gives its layout and first entry.
[[nodiscard]] int CkEcFindTable(const CkEcParams& params, CkBytes tables, CkBytes point, CkEcTableShape* layout,
                                const uint8_t** entries);
