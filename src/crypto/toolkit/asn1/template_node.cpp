#include "crypto/toolkit/asn1/template_node.h"

using namespace CkAsn1;

namespace {

char skipMarker;

}  // namespace

constinit void* const kCkAsn1Skip = &skipMarker;

CkAsn1Node::CkAsn1Node(CkAsn1Template entries) : entries_(entries) {
  const auto last = std::ranges::find_if(entries, [](const CkAsn1Entry& entry) { return entry.tag & kLast; });
  if (last != entries.end()) entries_ = {entries.begin(), last + 1};

  CkAsn1Template rest = entries_.subspan(1);
  if (OpensLevel()) {
    while (Starts(rest)) rest = CkAsn1Node(rest).After();
    if (!rest.empty()) rest = rest.subspan(1);
  } else if (WrapsNextEntry() && Starts(rest)) {
    rest = CkAsn1Node(rest).After();
  }
  size_ = entries_.size() - rest.size();
}

bool CkAsn1Node::Starts(CkAsn1Template entries) {
  return !entries.empty() && (entries.front().tag & kIdentifierMask) != kEnd;
}

CkAsn1Template CkAsn1Node::After() const { return entries_.subspan(size_); }

bool CkAsn1Node::OpensLevel() const {
  return !Entry().codec && !Has(kOf) && (Identifier() == kSequence || Identifier() == kSet || Has(kGroup));
}

bool CkAsn1Node::WrapsNextEntry() const {
  const bool constructedContextTag = (Identifier() & (kClassMask | kConstructed)) == Context(0);
  return !Entry().codec && !OpensLevel() && (Has(kOf) || constructedContextTag);
}
