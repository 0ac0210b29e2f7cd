#include "crypto/toolkit/core/memory.h"

#include <cstring>

int CkMemCompare(const void* a, const void* b, uint32_t count) {
  const auto* left = static_cast<const uint8_t*>(a);
  const auto* right = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < count; ++i) {
    if (left[i] != right[i]) return left[i] - right[i];
  }
  return 0;
}

void CkMemCopy(void* destination, const void* source, uint32_t count) { CkMemMove(destination, source, count); }

void CkMemMove(void* destination, const void* source, uint32_t count) {
  if (count != 0) std::memmove(destination, source, count);
}

void CkMemSet(void* block, int value, uint32_t count) {
  if (count != 0) std::memset(block, value, count);
}

int CkStrCmp(const char* a, const char* b) {
  const int order = std::strcmp(a, b);
  return (order > 0) - (order < 0);
}

void CkStrCpy(char* destination, const char* source) { CkMemCopy(destination, source, CkStrLen(source) + 1); }

uint32_t CkStrLen(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

void CkWipe(void* block, size_t size) {
  // No optimiser may assume what a volatile pointer calls, so none can drop the call as a dead store.
  static void* (*const volatile fill)(void*, int, size_t) = std::memset;
  if (size != 0) fill(block, 0, size);
}

void* CkAllocateZeroed(uint64_t size) {
  if (size > UINT32_MAX) return nullptr;
  void* block = CkMemAlloc(static_cast<uint32_t>(size));
  if (block) std::memset(block, 0, size);
  return block;
}

void CkWipeAndFree(void* block, size_t size) {
  if (!block) return;
  CkWipe(block, size);
  CkMemFree(block);
}
