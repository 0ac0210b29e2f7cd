/*
 * Builds serialised fixed-base tables and finds the one that belongs to a point. The field's
 * length chooses the window width, and CkEcTableLayout turns that into the sizes on which the
 * builder, the size query and the search all depend. AppendTable goes through the columns, writing
 * multiples of a running power of the point and doubling it on to the next column. A
 * multiplication uses the result through CkEcFindTable, which recognises a table by its first
 * entry.
 */
#include "crypto/toolkit/ec/tables.h"

#include <algorithm>
#include <iterator>

#include "crypto/toolkit/core/status.h"
#include "crypto/toolkit/ec/curve.h"

namespace {

struct Kind {
  uint8_t octet;
  uint32_t valuesPerColumn;
};

constexpr uint8_t kCompactKind = 4;
// Signed digits reach half the range. For 16 that is 8: the five values 1, 3, 4, 5 and 7 with the
// doubles 2, 6 and 8 cover 1 to 8.
constexpr Kind kKinds[] = {{kCompactKind, 2}, {16, 5}, {32, 11}, {64, 21}};

// Longer elements get narrower windows, which keeps the tables at a similar size.
uint8_t KindFor(const CkEcParams& params) {
  if (params.ElementLength() <= 31) return 64;
  return params.ElementLength() <= 38 ? 32 : 16;
}

uint8_t SecondKindFor(const CkEcParams& params, CkEcTableMode mode) {
  return mode == CkEcTableMode::CompactSecondTable ? kCompactKind : KindFor(params);
}

// Writes the tabled multiples of the column's point, and returns where the next column goes.
uint8_t* WriteColumn(CkEcCurve& curve, const CkEcTableShape& layout, const CkEcPoint& point, uint8_t* entry) {
  CkEcPoint multiple;
  // `multiple` starts at infinity and gains the point once per step, so it equals value * point.
  // Untabled values such as 2 and 6 are passed through without being written, and `written` counts
  // entries rather than steps.
  for (uint32_t value = 1, written = 0; written < layout.valuesPerColumn; ++value) {
    curve.Add(point, multiple);
    if (!CkEcIsTabledValue(value)) continue;
    curve.Write(multiple, entry);
    entry += layout.entryLength;
    ++written;
  }
  return entry;
}

// Puts a table after the `*length` octets that the output holds.
int AppendTable(const CkEcParams& params, CkBytes point, uint8_t kind, uint8_t* output, uint32_t* length,
                uint32_t capacity) {
  CkEcCurve curve;
  CK_TRY(curve.SetUp(params));
  if (point.length != params.PointLength()) return CkMethodStatus::kBadData;
  CkEcTableShape layout;
  CK_TRY(CkEcTableLayout(params, kind, &layout));
  // The sum is formed in 64 bits and compared before the first octet is written, so a short output
  // is left untouched by this table.
  if (*length + layout.length > capacity) return CkMethodStatus::kOutputTooSmall;

  uint8_t* next = output + *length;
  *next++ = kind;
  CkEcPoint power;
  curve.Read(point.data + 1, power);
  for (uint32_t column = 0; column < layout.columns; ++column) {
    next = WriteColumn(curve, layout, power, next);
    // Doubling once per bit of the window takes `power` from 2^(w * column) to 2^(w * (column +
    // 1)) times the point.
    for (uint32_t bit = 0; bit < layout.windowBits; ++bit) curve.Double(power);
  }
  // This last entry serves a carry out of the top window: MultiplyFixedBase runs one column
  // further, where the digit is 0 or 1.
  curve.Write(power, next);
  // A failure in the field arithmetic above shows up here, before *length is raised. The octets
  // already written then do not count.
  CK_TRY(curve.Status());
  *length += static_cast<uint32_t>(layout.length);
  return CkMethodStatus::kOk;
}

}  // namespace

int CkEcTableLayout(const CkEcParams& params, uint8_t kind, CkEcTableShape* layout) {
  const auto* found = std::ranges::find(kKinds, kind, &Kind::octet);
  if (found == std::end(kKinds)) return kCkEcUnusableTable;
  layout->windowBits = std::countr_zero(kind);
  layout->valuesPerColumn = found->valuesPerColumn;
  layout->columns = params.size / layout->windowBits + (params.size % layout->windowBits != 0);
  layout->entryLength = 2 * params.ElementLength();
  // A 256-bit field with kind 32 has windows of 5 bits, hence 52 columns of 11 entries. With the
  // last entry that is 573 entries of 64 octets, and 36673 octets with the kind.
  layout->length = 1 + (uint64_t{layout->columns} * layout->valuesPerColumn + 1) * layout->entryLength;
  return CkMethodStatus::kOk;
}

int CkEcTableSize(const CkEcParams& params, uint32_t* size, CkEcTableMode mode) {
  CkEcTableShape first, second;
  CK_TRY(CkEcTableLayout(params, KindFor(params), &first));
  CK_TRY(CkEcTableLayout(params, SecondKindFor(params, mode), &second));
  // The leading 1 is the format octet, which the tables' own lengths leave out.
  const uint64_t total = 1 + first.length + (mode == CkEcTableMode::OneTable ? 0 : second.length);
  if (total > UINT32_MAX) return CkMethodStatus::kOutputTooSmall;
  *size = static_cast<uint32_t>(total);
  return CkMethodStatus::kOk;
}

int CkEcBuildTable(const CkEcParams& params, CkBytes point, CkEcTableMode, uint8_t* output, uint32_t* outputLength,
                   uint32_t capacity) {
  // Starts at 1 to keep room for the format octet, which is filled in once the table is complete.
  uint32_t length = 1;
  CK_TRY(AppendTable(params, point, KindFor(params), output, &length, capacity));
  output[0] = kCkEcOneTableFormat;
  *outputLength = length;
  return CkMethodStatus::kOk;
}

int CkEcBuildTables(const CkEcParams& params, CkBytes secondPoint, CkEcTableMode mode, uint8_t* output,
                    uint32_t* outputLength, uint32_t capacity) {
  CK_TRY(CkEcBuildTable(params, params.base, mode, output, outputLength, capacity));
  CK_TRY(AppendTable(params, secondPoint, SecondKindFor(params, mode), output, outputLength, capacity));
  // Changed last: if the second table fails, the output still reads as one table, and
  // *outputLength still covers just that.
  output[0] = kCkEcTwoTableFormat;
  return CkMethodStatus::kOk;
}

int CkEcFindTable(const CkEcParams& params, CkBytes tables, CkBytes point, CkEcTableShape* layout,
                  const uint8_t** entries) {
  uint8_t format = 0;
  CkBytes coordinates = point;
  if (!tables.TakeByte(format) || !coordinates.Skip(1) || format > kCkEcTwoTableFormat) return kCkEcUnusableTable;
  for (uint8_t left = format; left > 0; --left) {
    uint8_t kind = 0;
    if (!tables.TakeByte(kind)) break;
    // An unknown kind ends the search, because without its length the next table cannot be
    // located.
    CK_TRY(CkEcTableLayout(params, kind, layout));
    CkBytes table;
    if (!tables.Take(layout->length - 1, table)) break;
    // A table begins with its own point.
    *entries = table.data;
    CkBytes first;
    // The first entry is 1 * P in affine form, so it can be compared with the point's coordinates
    // directly. The layout and entries count for the caller on kOk alone, as a table that does not
    // match has set them too.
    if (table.Take(layout->entryLength, first) && first == coordinates) return CkMethodStatus::kOk;
  }
  return kCkEcUnusableTable;
}
