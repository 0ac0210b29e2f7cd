#pragma once

#include <map>
#include <mutex>

#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/object.h"
#include "util/tstring.h"

namespace Util {

// Objects by name, ignoring case, for any thread. The table owns none of them: an object must live until it is revoked.
template <class T>
class TRunningObjectTable {
 public:
  virtual ~TRunningObjectTable() = default;

  // Replaces what had the name. A null argument does nothing.
  virtual void Register(T* object, const char* name) {
    if (!object || !name) return;
    const std::lock_guard lock(lock_);
    entries_[name] = object;
  }

  // Removes the entry and gives its object, or null.
  virtual T* Revoke(const char* name) {
    if (!name) return nullptr;
    const std::lock_guard lock(lock_);
    const auto entry = entries_.extract(name);
    return entry ? entry.mapped() : nullptr;
  }

  virtual T* Lookup(const char* name) const {
    if (!name) return nullptr;
    const std::lock_guard lock(lock_);
    const auto entry = entries_.find(std::string_view(name));
    return entry == entries_.end() ? nullptr : entry->second;
  }

  // The object of that name as an Interface. When there is no such object, the one that `create` gives is registered.
  // Threads that ask at once all get the same.
  template <class Interface, class Create>
  Interface* GetOrCreate(const char* name, Create create) {
    const std::lock_guard lock(lock_);
    if (auto* found = dynamic_cast<Interface*>(Lookup(name))) return found;
    Register(create(), name);
    return dynamic_cast<Interface*>(Lookup(name));
  }

 private:
  mutable std::recursive_mutex lock_;
  std::map<TString, T*, Platform::LessNoCase> entries_;
};

// Where a component leaves its one object for every later caller.
class SystemObjectRegistrar final : public TRunningObjectTable<Object> {
 public:
  static SystemObjectRegistrar& Instance() {
    static Platform::Immortal<SystemObjectRegistrar> registrar;
    return *registrar;
  }
};

}  // namespace Util
