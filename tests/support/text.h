#pragma once

#include <string>
#include <string_view>

namespace Testing {

inline std::string Repeated(std::string_view text, size_t times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

}  // namespace Testing
