// The data nodes that stand for elements of an XML store, and the factories that open them.
//
// A node's values are its child elements, and every value is a text. Whatever is not found is NotOpen. Reads see the
// element as it was when the node was made or last changed; a change starts from the file and is saved at once.
#pragma once

#include "productdata/data_node.h"
#include "productdata/xml/xml_document.h"
#include "productdata/xml/xml_path.h"

class XmlChange;

class CFWAppXMLParameterNode : public IFWDataNode, public XmlFailureRecord {
 public:
  enum class Kind { Branch = 0, Version = 1, Flavor = 2, Other = 4 };

  // Without an element the path selects one. Status() tells whether the node is bound.
  CFWAppXMLParameterNode(StoreType store, Platform::XmlNode element, AccessMode mode, std::string path);

  // Without a name these mean the node's own text, which for a version or flavor is its number or name.
  // Branch and version nodes take no new values.
  DataStatus GetDWORDValue(const char* name, uint32_t& value) override;
  DataStatus GetStringValue(const char* name, std::string& text) override;
  DataStatus SetDWORDValue(const char* name, uint32_t value) override;
  DataStatus SetStringValue(const char* name, const char* text) override;
  bool HasValue(const char* name) override;
  // Empties the value's element, which stays.
  DataStatus DeleteValue(const char* name) override;
  // Both list versions by number and flavors by name. Other elements are listed by their text, or by their tag.
  DataStatus GetValueNames(std::vector<std::string>& names) override;
  DataStatus GetChildNames(std::vector<std::string>& names) override;
  // Takes everything below the element with it.
  DataStatus DeleteNode() override;
  Child OpenChildNode(const char* name, AccessMode mode) override;
  Child CreateChildNode(const char* name, AccessMode mode, const char* keyClass = nullptr) override;
  const std::string& GetName() const override { return path_; }
  bool IsRegistryNode() const override { return false; }

  Kind GetNodeKind() const;

 protected:
  StoreType Store() const { return store_; }

  // Runs an operation that needs the element, and keeps its status.
  template <class Operation>
  auto WithElement(Operation&& operation) {
    return Keep([&]() -> decltype(operation()) {
      try {
        if (document_ && element_) return operation();
      } catch (const Platform::ComError& error) {
        SetComError(error);
      }
      return DataStatus::NotOpen;
    });
  }

 private:
  DataStatus Bind();
  DataStatus Refresh(const XmlChange& change);
  XmlStep StepTo(const std::string& name) const;
  std::string BuildChildPath(const std::string& name) const;
  Platform::XmlNode FindChildElement(const std::string& name) const;
  DataStatus CheckChildName(const char* name);
  Child MakeChild(Platform::XmlNode element, const std::string& name, AccessMode mode) const;
  DataStatus ListChildren(bool byTag, std::vector<std::string>& names);

  const StoreType store_;
  const AccessMode mode_;
  const std::string path_;
  Platform::XmlDocument document_;
  Platform::XmlNode element_;
};

class CFWXMLFlavorNode : public CFWAppXMLParameterNode {
 public:
  CFWXMLFlavorNode(StoreType store, uint32_t version, const char* flavor, Platform::XmlNode element, AccessMode mode,
                   std::string path);

  uint32_t Version() const { return version_; }
  const std::string& Flavor() const { return flavor_; }

 private:
  const uint32_t version_;
  const std::string flavor_;
};

class CFWXMLVersionNode : public CFWAppXMLParameterNode {
 public:
  CFWXMLVersionNode(StoreType store, uint32_t version, Platform::XmlNode element, AccessMode mode, std::string path);

  Child OpenTypedChild(const char* name, AccessMode mode) override { return GetFlavorChild(name, mode, false); }
  Child CreateTypedChild(const char* name, AccessMode mode, const char* = nullptr) override {
    return GetFlavorChild(name, mode, true);
  }

 private:
  Child GetFlavorChild(const char* name, AccessMode mode, bool create);

  const uint32_t version_;
};

class CFWXMLBranchNode : public CFWAppXMLParameterNode {
 public:
  using CFWAppXMLParameterNode::CFWAppXMLParameterNode;

  Child OpenTypedChild(const char* name, AccessMode mode) override { return GetVersionChild(name, mode, false); }
  Child CreateTypedChild(const char* name, AccessMode mode, const char* = nullptr) override {
    return GetVersionChild(name, mode, true);
  }

 private:
  Child GetVersionChild(const char* name, AccessMode mode, bool create);
};

NodeResult<CFWXMLBranchNode> OpenXMLBranchNode(StoreType store, AccessMode mode);
NodeResult<CFWXMLVersionNode> OpenXMLVersionNode(StoreType store, uint32_t version, AccessMode mode);
NodeResult<CFWXMLFlavorNode> OpenXMLFlavorNode(StoreType store, uint32_t version, const char* flavor, AccessMode mode);

NodeResult<CFWXMLBranchNode> OpenOrCreateXMLBranchNode(StoreType store, AccessMode mode);
NodeResult<CFWXMLVersionNode> OpenOrCreateXMLVersionNode(StoreType store, uint32_t version, AccessMode mode);
NodeResult<CFWXMLFlavorNode> OpenOrCreateXMLFlavorNode(StoreType store, uint32_t version, const char* flavor,
                                                       AccessMode mode);
