#include "crypto/toolkit/asn1/encoder.h"

#include "crypto/toolkit/asn1/template_node.h"

namespace {

using namespace CkAsn1;
using namespace CkAsn1Status;

constexpr uint32_t kRecordsPerGrowth = 10;

bool IsSet(uint32_t tag) {
  constexpr uint32_t kSortedGroup = kSorted | kGroup | kConstructed;
  return (tag & kIdentifierMask) == kSet || (tag & kSortedGroup) == kSortedGroup;
}

int SortComponents(uint8_t* content, uint32_t length) {
  uint32_t count = 0;
  if (int status = CkAsn1ListElements({content, length}, nullptr, count)) return status;
  CkBuffer unsorted;
  CkArray<CkBytes> components;
  if (!unsorted.Allocate(length) || !components.Allocate(count)) return kNoMemory;
  CkMemCopy(unsorted.data(), content, length);
  if (int status = CkAsn1ListElements(CkBytesOf(unsorted), components.data(), count)) return status;

  std::ranges::sort(components, std::ranges::lexicographical_compare);
  for (const CkBytes component : components) content = std::ranges::copy(component, content).out;
  return kOk;
}

int PushValue(CkAsn1Encoder& encoder, const CkAsn1Node& node, const void* field) {
  const CkAsn1Codec* codec = node.Entry().codec;
  if (!codec) return encoder.PushRaw(*static_cast<const CkBytes*>(field));
  return codec->encode ? codec->encode(encoder, node.Identifier(), field) : kCannotEncode;
}

int PushNode(CkAsn1Encoder& encoder, const CkAsn1Node& node, std::span<const void* const> fields) {
  const void* field = CkAsn1Node::FieldOf(node.Entry(), fields);
  if (field == kCkAsn1Skip) return kOk;
  if (field) return PushValue(encoder, node, field);
  if (node.Has(kOptional) && !node.HasFieldInside(fields)) return kOk;
  if (!node.IsConstructed()) return kMissingValue;

  CkAsn1Encoder::Mark mark{};
  if (int status = encoder.Open(node.Entry().tag, mark)) return status;
  for (CkAsn1Template entries = node.Inside(); CkAsn1Node::Starts(entries);) {
    const CkAsn1Node component(entries);
    if (int status = PushNode(encoder, component, fields)) return status;
    entries = component.After();
  }
  return encoder.Close(mark);
}

}  // namespace

int CkAsn1Encoder::Push(uint32_t identifier, std::initializer_list<CkBytes> pieces, CkBytes highTag) {
  uint64_t contentLength = 0;
  for (const CkBytes piece : pieces) contentLength += piece.length;
  if (contentLength > UINT32_MAX) return kDoesNotFit;

  uint32_t headerLength = 0;
  const auto writeHeader = [&](uint8_t* output) {
    if (identifier == kAny) return kOk;
    return CkAsn1WriteHeader(output, &headerLength, headerLength, identifier, highTag,
                             {nullptr, static_cast<uint32_t>(contentLength)});
  };
  if (int status = writeHeader(nullptr)) return status;
  if (int status = Grow(headerLength + contentLength)) return status;

  const auto length = static_cast<uint32_t>(headerLength + contentLength);
  auto* block = static_cast<uint8_t*>(blocks_.Allocate(length));
  if (!block) return kAllocationListFailed;
  if (int status = writeHeader(block)) return status;
  uint8_t* position = block + headerLength;
  for (const CkBytes piece : pieces) position = std::ranges::copy(piece, position).out;
  return Add({Kind::Octets, identifier, {block, length}});
}

int CkAsn1Encoder::Open(uint32_t tag, Mark& mark) {
  mark = {count_, length_};
  return Add({Kind::Open, tag, {}});
}

int CkAsn1Encoder::Close(Mark mark) {
  Record& open = records_[mark.record];
  open.bytes.length = length_ - mark.length;

  const bool indefinite = open.tag & kIndefinite;
  uint32_t headerLength = 0;
  if (int status = CkAsn1WriteHeader(nullptr, &headerLength, 0, open.tag, {}, indefinite ? CkBytes{} : open.bytes)) {
    return status;
  }
  if (int status = Grow(headerLength + (indefinite ? kEndOfContentsLength : 0))) return status;
  return Add({Kind::Close, open.tag, open.bytes});
}

int CkAsn1Encoder::Write(CkBuffer& output) const {
  CkBuffer encoding;
  if (!encoding.Allocate(length_)) return kNoMemory;
  uint8_t* position = encoding.data();
  for (uint32_t i = 0; i < count_; ++i) {
    if (int status = WriteRecord(records_[i], position)) return status;
  }
  output = std::move(encoding);
  return kOk;
}

int CkAsn1Encoder::Add(const Record& record) {
  if (count_ == records_.size() && !records_.Resize(uint64_t{count_} + kRecordsPerGrowth)) return kNoMemory;
  records_[count_++] = record;
  return kOk;
}

int CkAsn1Encoder::Grow(uint64_t length) {
  if (length > UINT32_MAX - length_) return kDoesNotFit;
  length_ += length;
  return kOk;
}

// The room for every record has been counted in length_.
int CkAsn1Encoder::WriteRecord(const Record& record, uint8_t*& position) {
  const bool indefinite = record.tag & kIndefinite;
  int status = kOk;
  if (record.kind == Kind::Octets) {
    position = std::ranges::copy(record.bytes, position).out;
  } else if (record.kind == Kind::Close) {
    if (IsSet(record.tag)) status = SortComponents(position - record.bytes.length, record.bytes.length);
    if (indefinite) position = std::fill_n(position, kEndOfContentsLength, 0);
  } else if (indefinite) {
    *position++ = record.tag;
    *position++ = kIndefiniteLength;
  } else {
    uint32_t headerLength = 0;
    status = CkAsn1WriteHeader(position, &headerLength, UINT32_MAX, record.tag, {}, record.bytes);
    position += headerLength;
  }
  return status;
}

int CkAsn1Encode(CkAsn1Template structure, std::span<const void* const> fields, CkBuffer& output) {
  output.Reset();
  CkAsn1Encoder encoder;
  if (CkAsn1Node::Starts(structure)) {
    if (int status = PushNode(encoder, CkAsn1Node(structure), fields)) return status;
  }
  return encoder.Write(output);
}
