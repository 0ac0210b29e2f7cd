// A flat template seen as the tree that it describes. For the decoder and the encoder.
#pragma once

#include <algorithm>

#include "crypto/toolkit/asn1/template.h"

class CkAsn1Node {
 public:
  // The node of the first entry, which must exist.
  explicit CkAsn1Node(CkAsn1Template entries);

  // Whether a further node comes before the end of the group or the template.
  static bool Starts(CkAsn1Template entries);

  const CkAsn1Entry& Entry() const { return entries_.front(); }
  uint32_t Identifier() const { return Entry().tag & CkAsn1::kIdentifierMask; }
  bool Has(uint32_t flags) const { return (Entry().tag & flags) == flags; }

  // A group, a repetition or an EXPLICIT wrapper.
  bool IsConstructed() const { return OpensLevel() || WrapsNextEntry(); }
  bool IsExplicitWrapper() const { return WrapsNextEntry() && !Has(CkAsn1::kOf); }
  // The entries inside the node, and those after it.
  CkAsn1Template Inside() const { return entries_.subspan(1, size_ - 1); }
  CkAsn1Template After() const;

  // Null also for an index beyond the array.
  template <class Pointer>
  static Pointer FieldOf(const CkAsn1Entry& entry, std::span<const Pointer> fields) {
    return entry.field < fields.size() && (entry.tag & CkAsn1::kIdentifierMask) != CkAsn1::kEnd ? fields[entry.field]
                                                                                                : nullptr;
  }

  template <class Pointer>
  bool HasFieldInside(std::span<const Pointer> fields) const {
    return std::ranges::any_of(Inside(), [&](const CkAsn1Entry& entry) {
      const Pointer field = FieldOf(entry, fields);
      return field && field != kCkAsn1Skip;
    });
  }

 private:
  bool OpensLevel() const;
  bool WrapsNextEntry() const;

  CkAsn1Template entries_;
  size_t size_ = 1;  // with its kEnd
};
