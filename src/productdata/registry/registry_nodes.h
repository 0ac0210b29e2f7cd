// The data nodes that stand for registry keys, and the factories that open them.
#pragma once

#include <optional>
#include <variant>

#include "platform/handle.h"
#include "productdata/data_node.h"

// Which key a node stands for.
struct RegistryPlace {
  StoreType store = StoreType::None;
  std::string path = {};
  uint32_t version = 0;
  std::string flavor = {};
};

// A plain key. A node without a key is empty, and its operations answer NotOpen.
class CFWAppParameterNode : public IFWDataNode {
 public:
  using Value = std::variant<std::string, uint32_t>;

  static constexpr size_t kMaxPathLength = 254;

  explicit CFWAppParameterNode(AccessMode mode = AccessMode::Read) : mode_(mode) {}
  // Takes over an open key; Status() tells whether it was accepted.
  CFWAppParameterNode(RegistryPlace place, Platform::RegistryKey key, AccessMode mode);
  // A copy knows the place but has no key.
  CFWAppParameterNode(const CFWAppParameterNode& other) : IFWDataNode(other), place_(other.place_), mode_(other.mode_) {
    SetStatus(DataStatus::Ok);
  }
  CFWAppParameterNode& operator=(const CFWAppParameterNode& other);
  bool operator==(const CFWAppParameterNode& other) const;

  // An empty name means the key's unnamed value for texts, and is refused for numbers and deletion.
  DataStatus GetDWORDValue(const char* name, uint32_t& value) override;
  DataStatus GetStringValue(const char* name, std::string& text) override;
  DataStatus SetDWORDValue(const char* name, uint32_t value) override;
  DataStatus SetStringValue(const char* name, const char* text) override;
  bool HasValue(const char* name) override;
  DataStatus DeleteValue(const char* name) override;
  DataStatus GetValueNames(std::vector<std::string>& names) override;
  DataStatus GetChildNames(std::vector<std::string>& names) override;
  // Only a key without subkeys can go; the node is empty afterwards.
  DataStatus DeleteNode() override;
  Child OpenChildNode(const char* name, AccessMode mode) override;
  Child CreateChildNode(const char* name, AccessMode mode, const char* keyClass = nullptr) override;
  const std::string& GetName() const override { return place_.path; }
  bool IsRegistryNode() const override { return true; }

  // A text or a number, whichever the value is.
  [[nodiscard]] DataStatus GetValue(const char* name, Value& value);
  // Stops at the first value that fails.
  [[nodiscard]] DataStatus CopyValuesFrom(CFWAppParameterNode& source);

  [[nodiscard]] DataStatus OpenRoot(StoreType store, AccessMode mode);
  [[nodiscard]] DataStatus CreateRoot(StoreType store, AccessMode mode, bool& created, const char* keyClass = nullptr);

  const RegistryPlace& Place() const { return place_; }

 protected:
  // Runs an operation that needs the key, and keeps its status.
  template <class Operation>
  auto WithKey(Operation&& operation) {
    return Keep([&]() -> decltype(operation()) {
      if (!key_) return DataStatus::NotOpen;
      return operation();
    });
  }

  // Empties a node that its constructor cannot accept.
  void Refuse(DataStatus status);

 private:
  DataStatus SetValue(const char* name, DWORD type, const void* data, size_t size);
  Child ReachChild(const char* name, AccessMode mode, bool create, const char* keyClass);
  DataStatus ReachRoot(StoreType store, AccessMode mode, bool* created, const char* keyClass);

  RegistryPlace place_;
  Platform::RegistryKey key_;
  AccessMode mode_;
};

class CFWFlavorNode : public CFWAppParameterNode {
 public:
  explicit CFWFlavorNode(AccessMode mode = AccessMode::Read) : CFWAppParameterNode(mode) {}
  CFWFlavorNode(RegistryPlace place, Platform::RegistryKey key, AccessMode mode);
};

// From version 12 on its typed children are flavors; before that they are plain keys.
class CFWVersionNode : public CFWAppParameterNode {
 public:
  explicit CFWVersionNode(AccessMode mode = AccessMode::Read) : CFWAppParameterNode(mode) {}
  CFWVersionNode(RegistryPlace place, Platform::RegistryKey key, AccessMode mode);

  Child OpenTypedChild(const char* name, AccessMode mode) override;
  Child CreateTypedChild(const char* name, AccessMode mode, const char* keyClass = nullptr) override;
  NodeResult<CFWFlavorNode> OpenFlavor(const char* flavor, AccessMode mode);
  NodeResult<CFWFlavorNode> CreateFlavor(const char* flavor, AccessMode mode, const char* keyClass = nullptr);
};

// Its typed children are versions, named by the number that a name starts with.
class CFWBranchNode : public CFWAppParameterNode {
 public:
  using CFWAppParameterNode::CFWAppParameterNode;

  Child OpenTypedChild(const char* name, AccessMode mode) override;
  Child CreateTypedChild(const char* name, AccessMode mode, const char* keyClass = nullptr) override;
  NodeResult<CFWVersionNode> OpenVersion(uint32_t version, AccessMode mode);
  NodeResult<CFWVersionNode> CreateVersion(uint32_t version, AccessMode mode, const char* keyClass = nullptr);
};

// These create a node for a key that exists. The root of a common store is a plain node, any other a branch node.
NodeResult<CFWAppParameterNode> CreateRootNode(StoreType store, AccessMode mode);
NodeResult<CFWVersionNode> CreateVersionNode(StoreType store, uint32_t version, AccessMode mode);
NodeResult<CFWFlavorNode> CreateFlavorNode(StoreType store, uint32_t version, const char* flavor, AccessMode mode);

// These create the key as well when it is missing. A flavor must be one that the product catalogue lists.
NodeResult<CFWAppParameterNode> CreateRootKeyNode(StoreType store, AccessMode mode, const char* keyClass = nullptr);
NodeResult<CFWVersionNode> CreateVersionKeyNode(StoreType store, uint32_t version, AccessMode mode,
                                                const char* keyClass = nullptr);
NodeResult<CFWFlavorNode> CreateFlavorKeyNode(StoreType store, uint32_t version, const char* flavor, AccessMode mode,
                                              const char* keyClass = nullptr);

// The "CommonFilesPath" value that the given registry view has.
std::optional<std::string> ReadCommonFilesFolder(AccessMode view);
