/*
 * Converts between curve ids and DER object identifiers or SEC arcs. IdentifierOf computes the
 * prefix and last arc of an id, and the lookups the other way walk the id range through it, so
 * both directions rest on one mapping. An arc of zero marks a curve without an identifier and
 * makes a search fail at once.
 */
#include <algorithm>

#include "crypto/toolkit/core/status.h"
#include "crypto/toolkit/ec/named_curves.h"

namespace {

// Each identifier is one of these followed by one octet, its last arc.
constexpr uint8_t kBinaryPrefix[] = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x00};
constexpr uint8_t kPrimePrefix[] = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01};
constexpr uint8_t kSecPrefix[] = {0x06, 0x05, 0x2B, 0x81, 0x04, 0x00};

constexpr uint32_t kFirstPrimeCurve = 4116;
constexpr uint32_t kFirstSecCurve = 4123;

constexpr uint8_t kNoArc = 0;
// The last six ids, 4145 to 4150, have no initialiser here and so get 0, which is kNoArc.
constexpr uint8_t kSecArcs[kCkEcLastCurve - kFirstSecCurve + 1] = {33, 34, 35, 1, 0,  15, 0,  26, 0,  27, 0,
                                                                   16, 0,  17, 0, 36, 0,  37, 0,  38, 0,  39};

struct Identifier {
  CkBytes prefix;
  // As wide as a caller's arc: cut to an octet, 289 would pass for 33.
  uint32_t arc;
};

Identifier IdentifierOf(uint32_t id) {
  if (!CkEcIsNamedCurve(id)) return {{}, kNoArc};
  if (id < kFirstPrimeCurve) return {CkBytesOf(kBinaryPrefix), id - kCkEcFirstCurve + 1};
  if (id < kFirstSecCurve) return {CkBytesOf(kPrimePrefix), id - kFirstPrimeCurve + 1};
  return {CkBytesOf(kSecPrefix), kSecArcs[id - kFirstSecCurve]};
}

int FindCurve(Identifier wanted, uint32_t* id) {
  // Without the test for kNoArc, SEC arc 0 would match 4127, the first id whose entry is 0.
  for (*id = kCkEcFirstCurve; wanted.arc != kNoArc && *id <= kCkEcLastCurve; ++*id) {
    const Identifier candidate = IdentifierOf(*id);
    if (candidate.arc == wanted.arc && candidate.prefix == wanted.prefix) return 0;
  }
  *id = kCkEcUnnamedCurve;
  return kCkEcNotFound;
}

}  // namespace

int CkEcCurveFromOid(CkBytes identifier, uint32_t* id) {
  CkBytes prefix;
  uint8_t arc = kNoArc;
  if (identifier.empty() || !identifier.Take(identifier.length - 1, prefix) || !identifier.TakeByte(arc)) {
    return FindCurve({{}, kNoArc}, id);
  }
  return FindCurve({prefix, arc}, id);
}

int CkEcSecArcToId(uint32_t arc, uint32_t* id) { return FindCurve({CkBytesOf(kSecPrefix), arc}, id); }

int CkEcCurveToOid(uint32_t id, CkBuffer* identifier) {
  const auto [prefix, arc] = IdentifierOf(id);
  if (arc == kNoArc) return kCkEcNotFound;
  if (!identifier->Allocate(prefix.length + 1)) return CkMethodStatus::kNoMemory;
  *std::ranges::copy(prefix, identifier->data()).out = static_cast<uint8_t>(arc);
  return 0;
}

// Ids below 4123 are turned away because their arcs belong to other prefixes: 4116 has arc 1,
// which as a SEC arc means 4126.
int CkEcIdToSecArc(uint32_t id, uint32_t* arc) {
  *arc = id < kFirstSecCurve ? kNoArc : IdentifierOf(id).arc;
  return *arc == kNoArc ? kCkEcNotFound : 0;
}
