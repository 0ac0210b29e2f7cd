#include "productdata/data_node.h"

DataStatus IFWDataNode::OpenChild(const char* name, AccessMode mode, std::unique_ptr<IFWDataNode>& child) {
  Child opened = OpenChildNode(name, mode);
  child = std::move(opened.node);
  return opened.status;
}

DataStatus IFWDataNode::CreateChild(const char* name, AccessMode mode, std::unique_ptr<IFWDataNode>& child,
                                    bool& created, const char* keyClass) {
  Child made = CreateChildNode(name, mode, keyClass);
  child = std::move(made.node);
  created = made.created;
  return made.status;
}
