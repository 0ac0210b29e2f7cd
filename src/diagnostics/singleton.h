#pragma once

#include "platform/lifetime.h"

namespace Util {

// The base of a class with one instance, which is made on first use and never destroyed. Its creation must not publish.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T& instance = Create();
    return instance;
  }

 protected:
  ~Singleton() = default;

  // Called once, before anyone else sees the instance.
  virtual void OnCreate() {}

 private:
  static T& Create() {
    static Platform::Immortal<T> instance;
    static_cast<Singleton&>(*instance).OnCreate();
    return *instance;
  }
};

}  // namespace Util
