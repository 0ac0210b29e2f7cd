#pragma once

#include <cstddef>

namespace Util {

// Gives strings their blocks, from the memory manager or from a pool of released ones. The pool is off until a caller
// switches it on. Safe on any thread; the thread's last-error code is left alone.
class TStringAllocator {
 public:
  // A pooled block may be larger than asked; `size` then tells its real size. Throws std::bad_alloc.
  [[nodiscard]] static void* Allocate(size_t& size);
  // The block may move. Throws std::bad_alloc and then leaves it as it was.
  [[nodiscard]] static void* Resize(void* block, size_t size);
  static void Free(void* block, size_t size) noexcept;

  // 1 switches the pool on and 0 flushes it; other values do nothing.
  static void SetPooling(char on);
  // Switches the pool off and releases its blocks.
  static void FlushPool();
  static size_t PooledBlockCount();
};

}  // namespace Util
