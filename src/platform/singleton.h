#pragma once

#include "platform/lifetime.h"

namespace Platform {

// The base of a class with one instance, which is made on first use and never destroyed.
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    static T& instance = Create();
    return instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

  // Called once, before anyone else sees the instance.
  virtual void OnCreate() {}

 private:
  static T& Create() {
    static Immortal<T> instance;
    static_cast<Singleton&>(*instance).OnCreate();
    return *instance;
  }
};

}  // namespace Platform
