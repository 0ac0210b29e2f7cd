#include "util/source_location.h"

namespace Util {

SourceLocation& SourceLocation::operator=(const SourceLocation& other) {
  file = other.file;
  line = other.line;
  function = other.function;
  signature = other.signature;
  prefix_.Release();
  return *this;
}

const char* SourceLocation::GetPrefix() const {
  if (prefix_.IsEmpty()) prefix_.Format("%s (%d) : ", file, line);
  return prefix_.CStr();
}

}  // namespace Util
