#pragma once

#include <cstdint>

#include "util/function_name.h"
#include "util/tstring.h"

// The place where this is written.
#define FW_HERE ::Util::SourceLocation(__FILE__, __LINE__, FW_FUNCTION_NAME, __PRETTY_FUNCTION__)

namespace Util {

// A place in the source. The texts are not copied, so they must be static.
class SourceLocation {
 public:
  SourceLocation(const char* file, uint32_t line, const char* function, const char* signature)
      : file(file), line(line), function(function), signature(signature) {}
  // A copy makes its own prefix.
  SourceLocation(const SourceLocation& other)
      : SourceLocation(other.file, other.line, other.function, other.signature) {}
  SourceLocation& operator=(const SourceLocation& other);

  // "file (line) : " as it was at the first call. The text lasts until this object is assigned or destroyed.
  const char* GetPrefix() const;

  const char* file;
  uint32_t line;
  const char* function;
  const char* signature;

 private:
  mutable TString prefix_;
};

}  // namespace Util
