#include <cstdlib>

#include "productdata/catalog/catalog_utility.h"
#include "productdata/names.h"
#include "productdata/registry/registry_accessor.h"
#include "productdata/registry/registry_nodes.h"

namespace {

std::unique_ptr<CFWAppParameterNode> MakeRootNode(StoreType store, AccessMode mode) {
  if (store == StoreType::Common || store == StoreType::UserCommon) return std::make_unique<CFWAppParameterNode>(mode);
  return std::make_unique<CFWBranchNode>(mode);
}

// How a key is to be reached.
struct KeyRequest {
  AccessMode mode;
  bool create = false;
  const char* keyClass = nullptr;
};

// Node is CFWVersionNode, which ignores the flavor, or CFWFlavorNode.
template <class Node>
NodeResult<Node> ReachTypedNode(StoreType store, uint32_t version, const char* flavor, const KeyRequest& request) {
  return CatchOutOfMemory([&]() -> NodeResult<Node> {
    RegistryPlace place{store, GetStoreRootPath(store), version};
    if (place.path.empty()) return DataStatus::BadArgument;
    if (!IsNodeVersion(version)) return DataStatus::BadVersion;
    place.path += '\\' + VersionText(version);
    if constexpr (std::is_same_v<Node, CFWFlavorNode>) {
      if (IsMissing(flavor)) return DataStatus::BadFlavor;
      if (request.create && !CProductCatalogUtility().IsFlavorListed(flavor)) return DataStatus::BadFlavor;
      place.flavor = flavor;
      place.path += '\\' + place.flavor;
    }

    const HKEY hive = CFWRegDataAccessor::GetStoreHive(store);
    KeyResult reached = request.create ? CreateStoreKey(hive, place.path, request.mode, request.keyClass)
                                       : OpenStoreKey(hive, place.path, request.mode);
    if (reached.status != DataStatus::Ok) return reached.status;
    auto node = std::make_unique<Node>(std::move(place), std::move(reached.key), request.mode);
    if (node->Status() != DataStatus::Ok) return node->Status();
    return {std::move(node), reached.created};
  });
}

}  // namespace

CFWFlavorNode::CFWFlavorNode(RegistryPlace place, Platform::RegistryKey key, AccessMode mode)
    : CFWAppParameterNode(std::move(place), std::move(key), mode) {
  if (!IsNodeVersion(Place().version)) Refuse(DataStatus::BadVersion);
  if (Place().flavor.empty()) Refuse(DataStatus::BadFlavor);
}

CFWVersionNode::CFWVersionNode(RegistryPlace place, Platform::RegistryKey key, AccessMode mode)
    : CFWAppParameterNode(std::move(place), std::move(key), mode) {
  if (!IsNodeVersion(Place().version)) Refuse(DataStatus::BadVersion);
}

IFWDataNode::Child CFWVersionNode::OpenTypedChild(const char* name, AccessMode mode) {
  if (Place().version < kFirstFlavoredVersion) return OpenChildNode(name, mode);
  return OpenFlavor(name, mode);
}

IFWDataNode::Child CFWVersionNode::CreateTypedChild(const char* name, AccessMode mode, const char* keyClass) {
  if (Place().version < kFirstFlavoredVersion) return CreateChildNode(name, mode, keyClass);
  return CreateFlavor(name, mode, keyClass);
}

NodeResult<CFWFlavorNode> CFWVersionNode::OpenFlavor(const char* flavor, AccessMode mode) {
  return WithKey([&] { return CreateFlavorNode(Place().store, Place().version, flavor, mode); });
}

NodeResult<CFWFlavorNode> CFWVersionNode::CreateFlavor(const char* flavor, AccessMode mode, const char* keyClass) {
  return WithKey([&] { return CreateFlavorKeyNode(Place().store, Place().version, flavor, mode, keyClass); });
}

IFWDataNode::Child CFWBranchNode::OpenTypedChild(const char* name, AccessMode mode) {
  return Keep([&] { return IsMissing(name) ? DataStatus::BadArgument : OpenVersion(std::atoi(name), mode); });
}

IFWDataNode::Child CFWBranchNode::CreateTypedChild(const char* name, AccessMode mode, const char* keyClass) {
  return Keep(
      [&] { return IsMissing(name) ? DataStatus::BadArgument : CreateVersion(std::atoi(name), mode, keyClass); });
}

NodeResult<CFWVersionNode> CFWBranchNode::OpenVersion(uint32_t version, AccessMode mode) {
  return WithKey([&] { return CreateVersionNode(Place().store, version, mode); });
}

NodeResult<CFWVersionNode> CFWBranchNode::CreateVersion(uint32_t version, AccessMode mode, const char* keyClass) {
  return WithKey([&] { return CreateVersionKeyNode(Place().store, version, mode, keyClass); });
}

NodeResult<CFWAppParameterNode> CreateRootNode(StoreType store, AccessMode mode) {
  return CatchOutOfMemory([&]() -> NodeResult<CFWAppParameterNode> {
    auto node = MakeRootNode(store, mode);
    if (node->OpenRoot(store, mode) != DataStatus::Ok) return node->Status();
    return node;
  });
}

NodeResult<CFWAppParameterNode> CreateRootKeyNode(StoreType store, AccessMode mode, const char* keyClass) {
  return CatchOutOfMemory([&]() -> NodeResult<CFWAppParameterNode> {
    auto node = MakeRootNode(store, mode);
    bool created = false;
    if (node->CreateRoot(store, mode, created, keyClass) != DataStatus::Ok) return node->Status();
    return {std::move(node), created};
  });
}

NodeResult<CFWVersionNode> CreateVersionNode(StoreType store, uint32_t version, AccessMode mode) {
  return ReachTypedNode<CFWVersionNode>(store, version, nullptr, {mode});
}

NodeResult<CFWVersionNode> CreateVersionKeyNode(StoreType store, uint32_t version, AccessMode mode,
                                                const char* keyClass) {
  return ReachTypedNode<CFWVersionNode>(store, version, nullptr, {mode, true, keyClass});
}

NodeResult<CFWFlavorNode> CreateFlavorNode(StoreType store, uint32_t version, const char* flavor, AccessMode mode) {
  return ReachTypedNode<CFWFlavorNode>(store, version, flavor, {mode});
}

NodeResult<CFWFlavorNode> CreateFlavorKeyNode(StoreType store, uint32_t version, const char* flavor, AccessMode mode,
                                              const char* keyClass) {
  return ReachTypedNode<CFWFlavorNode>(store, version, flavor, {mode, true, keyClass});
}

std::optional<std::string> ReadCommonFilesFolder(AccessMode view) {
  const auto common = CreateRootNode(StoreType::Common, view);
  std::string folder;
  if (!common || common->GetStringValue("CommonFilesPath", folder) != DataStatus::Ok) return std::nullopt;
  return folder;
}
