#include "crypto/toolkit/asn1/template_node.h"

namespace {

using namespace CkAsn1;
using namespace CkAsn1Status;

struct Place {
  uint32_t depth = 0;
  uint32_t repetition = 0;
};

// Each function consumes what it decodes from the front of its input. The recursion follows the template, so the input
// cannot deepen it.
class Decoder {
 public:
  explicit Decoder(std::span<void* const> fields) : fields_(fields) {}

  int DecodeNode(const CkAsn1Node& node, CkBytes& input, Place place) const {
    if (IsAbsent(node, input)) return kOk;
    CkBytes rest = input;
    CkAsn1Element element;
    if (int status = CkAsn1TakeElement(rest, element, place.depth)) return status;
    if (!Matches(node, element.identifier)) return kWrongIdentifier;
    if (node.Has(kChunked)) return node.Has(kConstructed) ? kCannotEncode : kNoInputSource;

    element.repetition = place.repetition;
    if (node.IsExplicitWrapper() || node.HasFieldInside(fields_)) {
      if (int status = DecodeContent(node, element.content, {place.depth + 1, place.repetition})) return status;
    }
    input = rest;
    return Store(node.Entry(), element);
  }

 private:
  static bool Matches(const CkAsn1Node& node, uint8_t identifier) {
    return node.Identifier() == kAny || node.Identifier() == identifier;
  }

  bool IsAbsent(const CkAsn1Node& node, CkBytes input) const {
    if (CkAsn1Node::FieldOf(node.Entry(), fields_) == kCkAsn1Skip) return true;
    uint8_t identifier = 0;
    return node.Has(kOptional) && (!input.TakeByte(identifier) || !Matches(node, identifier));
  }

  int DecodeContent(const CkAsn1Node& node, CkBytes content, Place place) const {
    const int status = node.Has(kOf) ? DecodeRepetitions(CkAsn1Node(node.Inside()), content, place.depth)
                                     : DecodeComponents(node.Inside(), content, place);
    return status == kOk && !content.empty() ? kLeftOver : status;
  }

  int DecodeComponents(CkAsn1Template entries, CkBytes& content, Place place) const {
    while (CkAsn1Node::Starts(entries)) {
      const CkAsn1Node component(entries);
      if (content.empty() && !IsAbsent(component, content)) return kMissingComponent;
      if (int status = DecodeNode(component, content, place)) return status;
      entries = component.After();
    }
    return kOk;
  }

  int DecodeRepetitions(const CkAsn1Node& item, CkBytes& content, uint32_t depth) const {
    for (uint32_t index = 0; !content.empty() && !IsAbsent(item, content); ++index) {
      if (int status = DecodeNode(item, content, {depth, index})) return status;
    }
    return kOk;
  }

  int Store(const CkAsn1Entry& entry, const CkAsn1Element& element) const {
    void* field = CkAsn1Node::FieldOf(entry, fields_);
    if (!field) return kOk;
    if (entry.codec && entry.codec->decode) return entry.codec->decode(element, field);
    *static_cast<CkBytes*>(field) = element.encoding;
    return kOk;
  }

  std::span<void* const> fields_;
};

}  // namespace

int CkAsn1Decode(CkAsn1Template structure, CkBytes input, uint32_t* consumed, std::span<void* const> fields) {
  CkBytes rest = input;
  if (CkAsn1Node::Starts(structure)) {
    if (int status = Decoder(fields).DecodeNode(CkAsn1Node(structure), rest, {})) return status;
  }
  if (consumed) *consumed = input.length - rest.length;
  return kOk;
}
