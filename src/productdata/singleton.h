#pragma once

#include <atomic>

#include "platform/lifetime.h"

// The base of the two store accessors: one object each, made on first use and left to the system at process exit.
template <class Derived>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
  virtual ~Singleton() = default;

  static Derived& Instance() {
    static Derived& instance = Create();
    return instance;
  }
  static int ConstructionCount() { return constructions_; }

 protected:
  Singleton() { ++constructions_; }
  // Runs once, right after construction.
  virtual void OnCreate() {}

 private:
  static Derived& Create() {
    static Platform::Immortal<Derived> object;
    static_cast<Singleton&>(*object).OnCreate();
    return *object;
  }

  static inline std::atomic<int> constructions_ = 0;
};
