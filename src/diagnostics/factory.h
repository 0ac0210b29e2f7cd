// Making filters and handlers by the type names that subscription files use.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/text.h"
#include "util/attribute_set.h"

namespace Util {

template <class Base>
class IAbstractFactoryT {
 public:
  virtual ~IAbstractFactoryT() = default;
  virtual std::unique_ptr<Base> Create(const AttributeSet& attributes) const = 0;
  virtual std::unique_ptr<Base> CreateDefault() const = 0;
};

// A class that takes no attributes needs no constructor for them.
template <class Base, class Derived>
class IFactoryT final : public IAbstractFactoryT<Base> {
 public:
  std::unique_ptr<Base> Create(const AttributeSet& attributes) const override {
    if constexpr (std::is_constructible_v<Derived, const AttributeSet&>) {
      return std::make_unique<Derived>(attributes);
    } else {
      return CreateDefault();
    }
  }
  std::unique_ptr<Base> CreateDefault() const override { return std::make_unique<Derived>(); }
};

// Type names ignore case. Any thread may call.
template <class Base>
class IFactoryMapT {
 public:
  using Factory = std::shared_ptr<const IAbstractFactoryT<Base>>;

  // Replaces the factory that the name had.
  void RegisterFactory(const char* typeName, Factory factory) {
    const std::lock_guard lock(lock_);
    factories_[std::string(Platform::ViewOf(typeName))].swap(factory);
  }

  template <class Derived>
  void RegisterClass(const char* typeName) {
    RegisterFactory(typeName, std::make_shared<IFactoryT<Base, Derived>>());
  }

  bool HasFactory(const char* typeName) const { return Find(typeName) != nullptr; }

 protected:
  // Null for an unknown name.
  std::unique_ptr<Base> CreateObject(const char* typeName, const AttributeSet& attributes) const {
    const Factory factory = Find(typeName);
    return factory ? factory->Create(attributes) : nullptr;
  }

 private:
  Factory Find(const char* typeName) const {
    const std::lock_guard lock(lock_);
    const auto entry = factories_.find(Platform::ViewOf(typeName));
    return entry == factories_.end() ? nullptr : entry->second;
  }

  mutable std::mutex lock_;
  std::map<std::string, Factory, Platform::LessNoCase> factories_;
};

}  // namespace Util
