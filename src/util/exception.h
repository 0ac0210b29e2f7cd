#pragma once

#include "util/object.h"
#include "util/status.h"

namespace Util {

// The library's exception. It is thrown by value, and is no std::exception.
class Exception : public Object, public IClone {
 public:
  explicit Exception(const Status& status) : status_(status) {}

  const Status& GetStatus() const { return status_; }
  IClone* Clone() const override { return new Exception(*this); }

 private:
  Status status_;
};

}  // namespace Util
