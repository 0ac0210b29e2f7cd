// Turns a class that implements COM interfaces into a COM object: identity, reference count and aggregation.
//
// The class leaves the three IUnknown methods out and says which interfaces it answers:
//   void* FindInterface(REFIID id) { return Platform::FindInterface<IFirst, ISecond>(this, id); }
#pragma once

#include "platform/windows.h"

#include <atomic>
#include <utility>

#include "platform/com_error.h"
#include "platform/com_ptr.h"

namespace Platform {

// Counts what keeps this module's server in use: living objects and LockServer calls.
class ServerLock {
 public:
  ServerLock() { Add(); }
  ServerLock(const ServerLock&) = delete;
  ServerLock& operator=(const ServerLock&) = delete;
  ~ServerLock() { Remove(); }

  static void Add() { ++count_; }
  static void Remove() { --count_; }
  static long Count() { return count_; }

 private:
  static inline std::atomic<long> count_ = 0;
};

// The object as the first of the listed interfaces that has this id, or null.
template <class... Interfaces, class Object>
void* FindInterface(Object* object, REFIID id) {
  void* found = nullptr;
  (void)((id == __uuidof(Interfaces) && (found = static_cast<Interfaces*>(object))) || ...);
  return found;
}

// The lock is the first base so that it outlasts the implementation's destructor.
template <class Implementation>
class ComObject final : private ServerLock, public Implementation {
 public:
  // Starts without a reference. With an outer object, every interface delegates its IUnknown methods to that.
  template <class... Args>
  explicit ComObject(IUnknown* outer, Args&&... args)
      : Implementation(std::forward<Args>(args)...), controller_(outer ? outer : &inner_) {}

  IUnknown* InnerUnknown() { return &inner_; }

  STDMETHODIMP QueryInterface(REFIID id, void** result) override { return controller_->QueryInterface(id, result); }
  STDMETHODIMP_(ULONG) AddRef() override { return controller_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return controller_->Release(); }

 private:
  class Inner final : public IUnknown {
   public:
    explicit Inner(ComObject& object) : object_(object) {}

    STDMETHODIMP QueryInterface(REFIID id, void** result) override {
      if (!result) return E_POINTER;
      *result = id == IID_IUnknown ? this : object_.FindInterface(id);
      if (!*result) return E_NOINTERFACE;
      static_cast<IUnknown*>(*result)->AddRef();
      return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }

    // Not inlined, or the compiler takes any two releases in a row for a use after free.
    [[gnu::noinline]] STDMETHODIMP_(ULONG) Release() override {
      const ULONG left = --references_;
      if (left == 0) delete &object_;
      return left;
    }

   private:
    ComObject& object_;
    std::atomic<ULONG> references_ = 0;
  };

  Inner inner_{*this};
  IUnknown* const controller_;
};

// A new object that stands alone.
template <class Implementation, class... Args>
ComPtr<ComObject<Implementation>> MakeComObject(Args&&... args) {
  return ComPtr(new ComObject<Implementation>(nullptr, std::forward<Args>(args)...));
}

// A new object as IClassFactory::CreateInstance gives it.
template <class Implementation, class... Args>
[[nodiscard]] HRESULT CreateComObject(IUnknown* outer, REFIID id, void** result, Args&&... args) {
  if (outer && id != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  const ComPtr object((new ComObject<Implementation>(outer, std::forward<Args>(args)...))->InnerUnknown());
  return object->QueryInterface(id, result);
}

}  // namespace Platform
