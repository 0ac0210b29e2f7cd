// The tree through which every store is seen, whether it lives in the registry or in an XML file.
// Failures are statuses, never exceptions. A node or reader/writer is used by one thread at a time.
#pragma once

#include <concepts>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "productdata/stores.h"

// What an open or create hands out.
template <class Node>
struct [[nodiscard]] NodeResult {
  NodeResult(DataStatus failure) : status(failure) {}
  NodeResult(std::unique_ptr<Node> opened, bool isNew = false) : node(std::move(opened)), created(isNew) {}
  template <std::derived_from<Node> Derived>
  NodeResult(NodeResult<Derived> other) : node(std::move(other.node)), status(other.status), created(other.created) {}

  explicit operator bool() const { return node != nullptr; }
  Node* operator->() const { return node.get(); }

  std::unique_ptr<Node> node;
  DataStatus status = DataStatus::Ok;
  bool created = false;
};

inline DataStatus StatusOf(DataStatus status) { return status; }

template <class Node>
DataStatus StatusOf(const NodeResult<Node>& result) {
  return result.status;
}

// Runs an operation that gives a status or a NodeResult, turning a failed allocation into its status.
template <class Operation>
auto CatchOutOfMemory(Operation&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    return DataStatus::OutOfMemory;
  }
}

// A registry key or an XML element, with named values and child nodes.
class IFWDataNode {
 public:
  using Child = NodeResult<IFWDataNode>;

  virtual ~IFWDataNode() = default;

  [[nodiscard]] virtual DataStatus GetDWORDValue(const char* name, uint32_t& value) = 0;
  [[nodiscard]] virtual DataStatus GetStringValue(const char* name, std::string& text) = 0;
  [[nodiscard]] virtual DataStatus SetDWORDValue(const char* name, uint32_t value) = 0;
  [[nodiscard]] virtual DataStatus SetStringValue(const char* name, const char* text) = 0;
  virtual bool HasValue(const char* name) = 0;
  [[nodiscard]] virtual DataStatus DeleteValue(const char* name) = 0;

  [[nodiscard]] virtual DataStatus GetValueNames(std::vector<std::string>& names) = 0;
  [[nodiscard]] virtual DataStatus GetChildNames(std::vector<std::string>& names) = 0;
  [[nodiscard]] virtual DataStatus DeleteNode() = 0;

  // Plain children. Creating opens a child that already exists.
  virtual Child OpenChildNode(const char* name, AccessMode mode) = 0;
  virtual Child CreateChildNode(const char* name, AccessMode mode, const char* keyClass = nullptr) = 0;
  [[nodiscard]] DataStatus OpenChild(const char* name, AccessMode mode, std::unique_ptr<IFWDataNode>& child);
  [[nodiscard]] DataStatus CreateChild(const char* name, AccessMode mode, std::unique_ptr<IFWDataNode>& child,
                                       bool& created, const char* keyClass = nullptr);

  // Children of the next level's class: a version below a branch, a flavor below a version, otherwise a plain node.
  virtual Child OpenTypedChild(const char* name, AccessMode mode) { return OpenChildNode(name, mode); }
  virtual Child CreateTypedChild(const char* name, AccessMode mode, const char* keyClass = nullptr) {
    return CreateChildNode(name, mode, keyClass);
  }

  // The key's path below its hive, or the XPath expression of the element.
  virtual const std::string& GetName() const = 0;
  virtual bool IsRegistryNode() const = 0;

  // Of the last operation, or of the construction.
  DataStatus Status() const { return status_; }

 protected:
  void SetStatus(DataStatus status) { status_ = status; }

  // Runs an operation and keeps its status.
  template <class Operation>
  auto Keep(Operation&& operation) {
    auto result = CatchOutOfMemory(operation);
    status_ = StatusOf(result);
    return result;
  }

 private:
  DataStatus status_ = DataStatus::Ok;
};

// A place in a store: its root, then the version and the flavor where given, then the sub path.
struct NodeAddress {
  StoreType store;
  uint32_t version = 0;
  const char* flavor = nullptr;
  const char* subPath = nullptr;
};

// Reaches nodes by address. The level says how much of the address counts, and which class of node is made.
class IFWDataReaderWriter {
 public:
  virtual ~IFWDataReaderWriter() = default;

  virtual NodeResult<IFWDataNode> OpenNode(const NodeAddress& address, NodeLevel level, AccessMode mode) = 0;
  // Also creates what is missing of the path.
  virtual NodeResult<IFWDataNode> CreateNode(const NodeAddress& address, NodeLevel level, AccessMode mode) = 0;
  [[nodiscard]] virtual DataStatus DeleteNode(const NodeAddress& address, AccessMode mode) = 0;
  virtual bool NodeExists(const NodeAddress& address, DataStatus& status) = 0;

  virtual bool IsValid() const = 0;
  virtual bool IsRegistry() const = 0;
};
