#pragma once

#include <mbstring.h>

#include <string>

inline bool IsMissing(const char* name) { return !name || !*name; }

// Flavor names, catalogue names and key paths are compared ignoring case.
inline bool IsSameName(const std::string& left, const std::string& right) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(left.c_str()),
                  reinterpret_cast<const unsigned char*>(right.c_str())) == 0;
}
