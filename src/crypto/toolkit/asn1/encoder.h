// The list of elements that an encoding is gathered in, so that the output is allocated once and at its exact size.
#pragma once

#include <initializer_list>

#include "crypto/toolkit/asn1/template.h"
#include "crypto/toolkit/core/resource_list.h"

// Whatever is pushed is copied, and wiped with the encoder. All results are CkAsn1Status values.
class CkAsn1Encoder {
 public:
  // One element whose content is the pieces in a row. For kAny the pieces are a complete encoding.
  [[nodiscard]] int Push(uint32_t identifier, std::initializer_list<CkBytes> pieces, CkBytes highTag = {});
  [[nodiscard]] int PushRaw(CkBytes encoding) { return Push(CkAsn1::kAny, {encoding}); }

  // Where a group began.
  struct Mark {
    uint32_t record;
    uint32_t length;
  };
  // `tag` is that of the group's template entry.
  [[nodiscard]] int Open(uint32_t tag, Mark& mark);
  [[nodiscard]] int Close(Mark mark);

  [[nodiscard]] int Write(CkBuffer& output) const;

 private:
  enum class Kind { Octets, Open, Close };

  // Octets are finished encodings. The two records of a group both have its tag and the length of its content.
  struct Record {
    Kind kind;
    uint32_t tag;
    CkBytes bytes;
  };

  int Add(const Record& record);
  int Grow(uint64_t length);
  static int WriteRecord(const Record& record, uint8_t*& position);

  CkResourceList blocks_;
  CkArray<Record> records_;
  uint32_t count_ = 0;
  uint32_t length_ = 0;
};
