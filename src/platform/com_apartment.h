#pragma once

#include "platform/windows.h"

namespace Platform {

// Makes COM usable on this thread for a scope, and leaves the thread's apartment as it found it.
class ComApartment {
 public:
  ComApartment() : entered_(SUCCEEDED(CoInitialize(nullptr))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }

 private:
  const bool entered_;
};

}  // namespace Platform
