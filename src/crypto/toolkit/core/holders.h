// Owners of toolkit memory. Whatever they hold is overwritten with zeros before it is released.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "crypto/toolkit/core/memory.h"

// An array on the heap. Items that own something are constructed and destroyed, and cannot be resized.
template <class T>
class CkArray {
  static constexpr bool kPlain = std::is_trivially_copyable_v<T>;

 public:
  CkArray() = default;
  CkArray(CkArray&& other) noexcept { Swap(other); }
  CkArray& operator=(CkArray&& other) noexcept {
    CkArray(std::move(other)).Swap(*this);
    return *this;
  }
  ~CkArray() {
    if constexpr (!kPlain) std::destroy_n(items_, size_);
    CkWipeAndFree(items_, size_ * sizeof(T));
  }

  // Replaces the content by `count` zeroed items. The count is wide so that callers need not fear their own sums and
  // products: 2^32 bytes or more fail like any lack of memory, and a failure changes nothing.
  [[nodiscard]] bool Allocate(uint64_t count) { return Replace(count, 0); }
  // The same, keeping the items that still fit.
  [[nodiscard]] bool Resize(uint64_t count) {
    static_assert(kPlain);
    return Replace(count, std::min<uint64_t>(count, size_));
  }
  void Reset() { *this = {}; }

  T* data() { return items_; }
  const T* data() const { return items_; }
  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  T& operator[](size_t index) { return items_[index]; }
  const T& operator[](size_t index) const { return items_[index]; }

 private:
  void Swap(CkArray& other) {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
  }

  bool Replace(uint64_t count, [[maybe_unused]] uint64_t kept) {
    if (count > UINT32_MAX) return false;
    CkArray fresh;
    fresh.items_ = static_cast<T*>(CkAllocateZeroed(count * sizeof(T)));
    if (!fresh.items_) return false;
    fresh.size_ = static_cast<uint32_t>(count);
    if constexpr (kPlain) {
      std::copy_n(items_, kept, fresh.items_);
    } else {
      std::uninitialized_default_construct_n(fresh.items_, count);
    }
    Swap(fresh);
    return true;
  }

  T* items_ = nullptr;
  uint32_t size_ = 0;
};

using CkBuffer = CkArray<uint8_t>;

// Remembers the size of the whole object, so that one held through its (first) base class is wiped entirely.
struct CkDeleter {
  size_t size = 0;

  template <class T>
  void operator()(T* object) const {
    object->~T();
    CkWipeAndFree(object, size);
  }
};

// One object on the heap.
template <class T>
using CkOwned = std::unique_ptr<T, CkDeleter>;

// Empty without memory.
template <class T, class... Args>
[[nodiscard]] CkOwned<T> CkNew(Args&&... args) {
  void* block = CkAllocateZeroed(sizeof(T));
  return {block ? new (block) T(std::forward<Args>(args)...) : nullptr, CkDeleter{sizeof(T)}};
}

// A structure or std::array on the stack, zeroed at the start and again at the end of its scope.
template <class T>
struct CkWiped : T {
  static_assert(std::is_trivially_copyable_v<T>);

  CkWiped() : T{} {}
  CkWiped(const CkWiped&) = delete;
  CkWiped& operator=(const CkWiped&) = delete;
  ~CkWiped() { CkWipe(static_cast<T*>(this), sizeof(T)); }
};
