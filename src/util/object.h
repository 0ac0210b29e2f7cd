#pragma once

namespace Util {

// The base of whatever is owned through a base pointer or kept in the system object registrar.
class Object {
 public:
  virtual ~Object() = default;
  virtual const char* GetObjectName() const { return "Util::Object"; }
};

class IClone {
 public:
  virtual ~IClone() = default;
  // A new copy, which the caller owns.
  [[nodiscard]] virtual IClone* Clone() const = 0;
};

}  // namespace Util
