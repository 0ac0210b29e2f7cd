// The only calls to the C run time's heap.
#include <algorithm>
#include <cstdlib>

#include "crypto/toolkit/core/memory.h"

void* CkMemAlloc(uint32_t size) { return std::malloc(std::max(size, 1u)); }

void* CkMemRealloc(void* block, uint32_t size) {
  void* resized = std::realloc(block, std::max(size, 1u));
  if (!resized) std::free(block);
  return resized;
}

void CkMemFree(void* block) { std::free(block); }
