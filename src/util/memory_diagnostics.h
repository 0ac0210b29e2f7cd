// What the memory manager uses to check blocks and to report. None of it throws or takes memory from the manager.
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/source_location.h"

namespace Util {

constexpr uint8_t kReleasedMemoryFill = 0xDD;

// Publishes a VERIFY event for null.
[[nodiscard]] bool VerifyNotNull(const void* pointer, const char* conditionText,
                                 const SourceLocation& location) noexcept;

// Publishes a message at LVL_ERROR.
[[gnu::format(gnu_printf, 2, 3)]] void PublishMemoryError(const SourceLocation& location, const char* format,
                                                          ...) noexcept;

// False when there are bytes and all of them are the fill of released memory.
bool IsNotReleasedMemory(const void* pointer, size_t size);

struct HeapSearch {
  enum { Found, NotFound, Error } outcome;
  size_t size = 0;
};

// Looks for the heap entry whose data lies at the address.
HeapSearch FindHeapEntry(const void* address);

}  // namespace Util
