#pragma once

#include <cstddef>
#include <string_view>

// Whether Boost's XML reader, which recurses once per level, would go more than `limit` elements deep into the text.
// For a text that the reader rejects before it gets that deep, the answer may be either.
bool IsNestedDeeperThan(std::string_view xml, size_t limit);
