/*
 * Binds curve parameters, and afterwards fixed-base tables, to an algorithm object. SetParams
 * resolves the caller's record, clones it into the object's resources and stores it under kParams.
 * SetTables looks the record up there and points it at a clone of the table bytes, so the
 * parameters have to be bound first. The flags that SetParams raises for a prime field are those
 * that the two table descriptors require.
 */
#include "crypto/toolkit/ec/params.h"

#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/ec/multiply.h"
#include "crypto/toolkit/ec/named_curves.h"
#include "crypto/toolkit/ec/prime_field.h"
#include "crypto/toolkit/ec/tables.h"

namespace {

// A curve id in fieldType selects a named record. The explicit field types 0 to 2 lie below the
// first id, 4096, and so fall through; for them, whatever the caller left in the toolkit's own
// members is overwritten.
CkEcParams Resolve(const CkEcParams& given) {
  CkEcParams params = given;
  if (CkEcCurveRecord(given.fieldType, &params) == 0) return params;
  params.tables = params.twoTables = nullptr;
  params.curveId = kCkEcUnnamedCurve;
  CkEcAttachOperations(params);
  return params;
}

int SetParams(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm, const void* value) {
  if (!value) return CkStatus::kBadParameter;
  CkEcParams* params = algorithm.resources.Clone(Resolve(*static_cast<const CkEcParams*>(value)));
  if (!params) return CkStatus::kNoMemory;
  // The pointers lead into the clone, so the caller's record is left alone. A failure in this loop
  // returns before Put, and the record is not bound.
  for (CkBytes* bytes : {&params->field, &params->a, &params->b, &params->base, &params->order, &params->cofactor}) {
    if (bytes->IsMissing()) return CkStatus::kBadParameter;
    if (!algorithm.resources.Keep(*bytes)) return CkStatus::kNoMemory;
  }
  // Asked of the resolved record, since the caller's fieldType may be a curve id.
  if (params->fieldType == CkEcFieldType::kPrime) {
    algorithm.flags |= CkAlgorithmFlag::kAdmitsCurveTable | CkAlgorithmFlag::kAdmitsSecondCurveTable;
  }
  return algorithm.params.Put(&descriptor, params);
}

CkOwned<CkMethodObject> MakeMethodObject(const CkAlgorithmDescriptor&, CkAlgorithm&) {
  return CkNew<CkMethodObject>(CkMethodKind::Parameters);
}

constexpr CkAlgorithmClass kParamsClass = {SetParams, MakeMethodObject};
constexpr CkAlgorithmDescriptor kParams = {&kParamsClass};

// The format octet is also the number of tables.
template <uint8_t kFewestTables>
int SetTables(const CkAlgorithmDescriptor&, CkAlgorithm& algorithm, const void* value) {
  const auto* given = static_cast<const CkBytes*>(value);
  // The format is taken from a copy of the view, so that *given still includes that octet when it
  // is cloned.
  CkBytes front = given ? *given : CkBytes{};
  uint8_t format = 0;
  if (!front.data || !front.TakeByte(format) || format < kFewestTables || format > kCkEcTwoTableFormat) {
    return CkStatus::kBadParameter;
  }

  CkBytes* tables = algorithm.resources.Clone(*given);
  if (!tables || !algorithm.resources.Keep(*tables)) return CkStatus::kNoMemory;
  // The record is the object's own copy; the cache only hands it out as constant.
  auto& params = const_cast<CkEcParams&>(*algorithm.params.Get<CkEcParams>(&kParams));
  params.tables = tables;
  // A single table bound after a pair replaces `tables` but leaves `twoTables` on the pair.
  if (format == kCkEcTwoTableFormat) params.twoTables = tables;
  return CkStatus::kOk;
}

constexpr CkAlgorithmClass kTablesClass = {SetTables<kCkEcOneTableFormat>};
constexpr CkAlgorithmDescriptor kTables = {
    .algorithmClass = &kTablesClass, .postInitialisation = true, .requiredFlags = CkAlgorithmFlag::kAdmitsCurveTable};

constexpr CkAlgorithmClass kTwoTablesClass = {SetTables<kCkEcTwoTableFormat>};
constexpr CkAlgorithmDescriptor kTwoTables = {.algorithmClass = &kTwoTablesClass,
                                              .postInitialisation = true,
                                              .requiredFlags = CkAlgorithmFlag::kAdmitsSecondCurveTable};

}  // namespace

// Both members are assigned in either case, so that a pointer left by the caller does not survive
// for a binary field.
void CkEcAttachOperations(CkEcParams& params) {
  const bool prime = params.fieldType == CkEcFieldType::kPrime;
  params.multiply = prime ? CkEcMultiply : nullptr;
  params.fieldOperations = prime ? &kCkPrimeFieldOperations : nullptr;
}

int CkParamEcParams(const void** descriptor) { return CkDescribe(kParams, descriptor); }
int CkParamEcTables(const void** descriptor) { return CkDescribe(kTables, descriptor); }
int CkParamEcTwoTables(const void** descriptor) { return CkDescribe(kTwoTables, descriptor); }
