#include <cstdlib>

#include "platform/text.h"
#include "productdata/names.h"
#include "productdata/store_factories.h"
#include "productdata/xml/xml_nodes.h"

namespace {

// With the XML back-end the level decides the node's class; a node of any other class is not handed out.
template <class Node>
NodeResult<Node> ReachXMLNode(const NodeAddress& address, NodeLevel level, AccessMode mode, bool create) {
  auto reached = (create ? OpenOrCreateStoreNode : OpenStoreNode)(address, level, mode, BackendPreference::XmlOnly);
  if (!reached) return reached.status;
  if (!dynamic_cast<Node*>(reached.node.get())) return DataStatus::NotOpen;
  return {std::unique_ptr<Node>(static_cast<Node*>(reached.node.release())), reached.created};
}

}  // namespace

CFWXMLFlavorNode::CFWXMLFlavorNode(StoreType store, uint32_t version, const char* flavor, Platform::XmlNode element,
                                   AccessMode mode, std::string path)
    : CFWAppXMLParameterNode(store, std::move(element), mode, std::move(path)),
      version_(version),
      flavor_(Platform::ViewOf(flavor)) {
  if (Status() == DataStatus::Ok && flavor_.empty()) SetStatus(DataStatus::BadFlavor);
}

CFWXMLVersionNode::CFWXMLVersionNode(StoreType store, uint32_t version, Platform::XmlNode element, AccessMode mode,
                                     std::string path)
    : CFWAppXMLParameterNode(store, std::move(element), mode, std::move(path)), version_(version) {
  if (Status() == DataStatus::Ok && !IsNodeVersion(version)) SetStatus(DataStatus::BadVersion);
}

IFWDataNode::Child CFWXMLVersionNode::GetFlavorChild(const char* name, AccessMode mode, bool create) {
  return WithElement([&]() -> Child {
    if (IsMissing(name)) return DataStatus::BadArgument;
    return (create ? OpenOrCreateXMLFlavorNode : OpenXMLFlavorNode)(Store(), version_, name, mode);
  });
}

IFWDataNode::Child CFWXMLBranchNode::GetVersionChild(const char* name, AccessMode mode, bool create) {
  return WithElement([&]() -> Child {
    if (IsMissing(name)) return DataStatus::BadArgument;
    const uint32_t version = std::atoi(name);
    if (!IsNodeVersion(version)) return DataStatus::BadVersion;
    return (create ? OpenOrCreateXMLVersionNode : OpenXMLVersionNode)(Store(), version, mode);
  });
}

NodeResult<CFWXMLBranchNode> OpenXMLBranchNode(StoreType store, AccessMode mode) {
  return ReachXMLNode<CFWXMLBranchNode>({store}, NodeLevel::Branch, mode, false);
}

NodeResult<CFWXMLVersionNode> OpenXMLVersionNode(StoreType store, uint32_t version, AccessMode mode) {
  return ReachXMLNode<CFWXMLVersionNode>({store, version}, NodeLevel::Version, mode, false);
}

NodeResult<CFWXMLFlavorNode> OpenXMLFlavorNode(StoreType store, uint32_t version, const char* flavor, AccessMode mode) {
  return ReachXMLNode<CFWXMLFlavorNode>({store, version, flavor}, NodeLevel::Flavor, mode, false);
}

NodeResult<CFWXMLBranchNode> OpenOrCreateXMLBranchNode(StoreType store, AccessMode mode) {
  return ReachXMLNode<CFWXMLBranchNode>({store}, NodeLevel::Branch, mode, true);
}

NodeResult<CFWXMLVersionNode> OpenOrCreateXMLVersionNode(StoreType store, uint32_t version, AccessMode mode) {
  return ReachXMLNode<CFWXMLVersionNode>({store, version}, NodeLevel::Version, mode, true);
}

NodeResult<CFWXMLFlavorNode> OpenOrCreateXMLFlavorNode(StoreType store, uint32_t version, const char* flavor,
                                                       AccessMode mode) {
  return ReachXMLNode<CFWXMLFlavorNode>({store, version, flavor}, NodeLevel::Flavor, mode, true);
}
