// The 55 named curves and their object identifiers.
//
//   4096-4115  ANSI X9.62, binary fields   1.2.840.10045.3.0.1 to .20
//   4116-4122  ANSI X9.62, prime fields    1.2.840.10045.3.1.1 to .7
//   4123-4125  SEC 2, prime fields         1.3.132.0.33 to .35
//   4126-4145  SEC 2, binary fields        1.3.132.0.x; each odd id is the curve before it in a normal basis
//   4146-4150  the five prime curves of FIPS 186 with twice their usual base point
//
// Those odd ids and the last five have no identifier. An identifier is handled as its complete DER encoding.
#pragma once

#include "crypto/toolkit/ec/params.h"

constexpr uint32_t kCkEcFirstCurve = 4096;
constexpr uint32_t kCkEcLastCurve = 4150;

// What the functions below answer in place of 0 when there is no such curve or identifier.
constexpr int kCkEcNotFound = 1;

constexpr bool CkEcIsNamedCurve(uint32_t id) { return id >= kCkEcFirstCurve && id <= kCkEcLastCurve; }

// The record's byte strings are constants of the library.
[[nodiscard]] int CkEcCurveRecord(uint32_t id, CkEcParams* record);

// An unknown identifier or arc also sets the id to kCkEcUnnamedCurve.
[[nodiscard]] int CkEcCurveFromOid(CkBytes identifier, uint32_t* id);
[[nodiscard]] int CkEcSecArcToId(uint32_t arc, uint32_t* id);

// Can also answer CkMethodStatus::kNoMemory.
[[nodiscard]] int CkEcCurveToOid(uint32_t id, CkBuffer* identifier);
[[nodiscard]] int CkEcIdToSecArc(uint32_t id, uint32_t* arc);
