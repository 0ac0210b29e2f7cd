// The memory layer. The toolkit takes memory from nowhere else and never throws: a failed allocation is a status.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// A block of at least one byte, or null.
[[nodiscard]] void* CkMemAlloc(uint32_t size);
// Allocates for a null block. When it fails, the old block has been freed. Not for secrets: it may leave a copy.
[[nodiscard]] void* CkMemRealloc(void* block, uint32_t size);
void CkMemFree(void* block);

}  // extern "C"

// These accept null pointers when the count is 0.
// The difference of the first bytes that differ, or 0.
[[nodiscard]] int CkMemCompare(const void* a, const void* b, uint32_t count);
// Copies from the first byte to the last, so the destination may overlap the source from below.
void CkMemCopy(void* destination, const void* source, uint32_t count);
void CkMemMove(void* destination, const void* source, uint32_t count);
void CkMemSet(void* block, int value, uint32_t count);

// -1, 0 or 1.
[[nodiscard]] int CkStrCmp(const char* a, const char* b);
void CkStrCpy(char* destination, const char* source);
[[nodiscard]] uint32_t CkStrLen(const char* text);

// Overwrites with zeros, even where the compiler can see that the memory is never read again.
void CkWipe(void* block, size_t size);

// A zeroed block; null without memory, and for a size that does not fit 32 bits.
[[nodiscard]] void* CkAllocateZeroed(uint64_t size);
// Nothing for null.
void CkWipeAndFree(void* block, size_t size);
