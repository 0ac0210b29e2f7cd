#pragma once

#include "crypto/toolkit/core/bytes.h"
#include "crypto/toolkit/core/holders.h"

// The blocks that an algorithm or key object has allocated for itself. They are wiped and freed with the object.
// Every function that returns a pointer returns null for lack of memory.
class CkResourceList {
 public:
  // Takes the place of wiping and freeing.
  using ReleaseFunction = void (*)(void* block);

  CkResourceList() = default;
  CkResourceList(const CkResourceList&) = delete;
  CkResourceList& operator=(const CkResourceList&) = delete;
  ~CkResourceList();

  // Takes over a block of the memory layer. A block that cannot be registered is released: kNoMemory.
  [[nodiscard]] int Add(void* block, uint32_t length, ReleaseFunction release = nullptr);
  // Moves a block to one of the new length, keeping what fits; for null, allocates. A failure changes nothing.
  [[nodiscard]] void* Resize(void* block, uint32_t length);
  // Nothing for a block that is not registered.
  void Release(const void* block);

  // A zeroed block. Sizes that do not fit 32 bits fail.
  [[nodiscard]] void* Allocate(uint64_t length);
  // A copy of the bytes, which is not null even when they are none.
  [[nodiscard]] uint8_t* Copy(CkBytes bytes);

  // Zeroed plain records.
  template <class T>
  [[nodiscard]] T* New(uint32_t count = 1) {
    static_assert(std::is_trivially_copyable_v<T>);
    return static_cast<T*>(Allocate(uint64_t{count} * sizeof(T)));
  }

  // A shallow copy of a plain record.
  template <class T>
  [[nodiscard]] T* Clone(const T& record) {
    T* copy = New<T>();
    if (copy) *copy = record;
    return copy;
  }

  // Points `bytes` at a copy of its content; false without memory.
  [[nodiscard]] bool Keep(CkBytes& bytes);

 private:
  struct Entry {
    void* block;
    uint32_t length;
    ReleaseFunction release;
  };

  static void Dispose(const Entry& entry);
  Entry* Find(const void* block);

  uint32_t count_ = 0;
  CkArray<Entry> entries_;
};
