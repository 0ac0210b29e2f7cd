#pragma once

#include <atomic>

#include "platform/singleton.h"

// The base of the two store accessors, which counts how many of each have been made.
template <class Derived>
class Singleton : public Platform::Singleton<Derived> {
 public:
  virtual ~Singleton() = default;

  static int ConstructionCount() { return constructions_; }

 protected:
  Singleton() { ++constructions_; }

 private:
  static inline std::atomic<int> constructions_ = 0;
};
