#pragma once

#include "productdata/data_node.h"
#include "productdata/xml/xml_document.h"
#include "productdata/xml/xml_path.h"

// Reaches the elements of an XML store. The steps of an address's sub path are separated by slashes.
class CFWXMLDataReaderWriter : public IFWDataReaderWriter, public XmlFailureRecord {
 public:
  CFWXMLDataReaderWriter(StoreType store, AccessMode mode);

  // Version and flavor nodes exist from version 17 on, and not in the common stores. Asking for another gives no
  // node, and no failure either.
  NodeResult<IFWDataNode> OpenNode(const NodeAddress& address, NodeLevel level, AccessMode mode) override;
  NodeResult<IFWDataNode> CreateNode(const NodeAddress& address, NodeLevel level, AccessMode mode) override;
  // Takes everything below the element with it.
  DataStatus DeleteNode(const NodeAddress& address, AccessMode mode) override;
  bool NodeExists(const NodeAddress& address, DataStatus& status) override;
  bool IsValid() const override { return SUCCEEDED(Result()); }
  bool IsRegistry() const override { return false; }

  // Like NodeExists, these look at the document as it is held, without reading the file again.
  std::optional<std::string> GetNodeValueText(const char* xpath);
  std::vector<Platform::XmlNode> SelectNodes(const char* xpath);
  size_t CountChildrenAtPath(const NodeAddress& address);
  bool SetSelectionNamespaces(const char* namespaces);

  // Forms the expression for an address, which GetLastPath then gives.
  [[nodiscard]] DataStatus BuildNodePath(const NodeAddress& address, NodeLevel level);
  const std::string& GetLastPath() const { return path_; }

 private:
  template <class Operation>
  auto Guarded(Operation&& operation) -> decltype(operation());

  NodeResult<IFWDataNode> OpenOrCreateNode(const NodeAddress& address, NodeLevel level, AccessMode mode, bool create);
  DataStatus CreatePath(StoreType store, AccessMode mode, Platform::XmlNode& element);
  Platform::XmlNode SelectNode(const std::string& xpath) const;

  // What the reader/writer was made for: saves need it to allow writing, whatever a call asks.
  const AccessMode mode_;
  Platform::XmlDocument document_;
  // The last path that was built, in both forms.
  std::vector<XmlStep> steps_;
  std::string path_;
};
