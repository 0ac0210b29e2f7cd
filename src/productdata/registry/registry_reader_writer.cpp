#include "productdata/registry/registry_reader_writer.h"

#include <algorithm>

#include "platform/ascii.h"
#include "productdata/names.h"
#include "productdata/registry/registry_accessor.h"
#include "productdata/registry/registry_nodes.h"

namespace {

constexpr size_t kMaxPathLength = 262;
constexpr size_t kMaxRootValueSize = 1024;

// Callers know a flavor level without a flavor by this status.
constexpr DataStatus kFlavorLevelWithoutFlavor = DataStatus::OutOfMemory;

DataStatus BuildKeyPath(const NodeAddress& address, NodeLevel level, std::string& path) {
  path = GetStoreRootPath(address.store);
  if (path.empty()) return DataStatus::NotOpen;
  std::ranges::transform(path, path.begin(), Platform::AsciiUpper);

  if (level >= NodeLevel::Version && IsPathVersion(address.version)) {
    path += '\\' + VersionText(address.version);
  } else if (level == NodeLevel::Version) {
    return DataStatus::BadVersion;
  }
  if (level >= NodeLevel::Flavor && !IsMissing(address.flavor)) {
    path.append("\\").append(address.flavor);
  } else if (level == NodeLevel::Flavor) {
    return kFlavorLevelWithoutFlavor;
  }
  if (level >= NodeLevel::Parameter && !IsMissing(address.subPath)) path.append("\\").append(address.subPath);
  return path.size() > kMaxPathLength ? DataStatus::PathTooLong : DataStatus::Ok;
}

std::unique_ptr<IFWDataNode> MakeNode(const NodeAddress& address, NodeLevel level, std::string path,
                                      Platform::RegistryKey key, AccessMode mode) {
  RegistryPlace place{address.store, std::move(path)};
  switch (level) {
    case NodeLevel::Branch:
      return std::make_unique<CFWBranchNode>(std::move(place), std::move(key), mode);
    case NodeLevel::Version:
      if (address.store == StoreType::Common || address.store == StoreType::UserCommon) return nullptr;
      place.version = address.version;
      return std::make_unique<CFWVersionNode>(std::move(place), std::move(key), mode);
    case NodeLevel::Flavor:
      if (address.store == StoreType::Common) return nullptr;
      place.version = address.version;
      place.flavor = address.flavor;
      return std::make_unique<CFWFlavorNode>(std::move(place), std::move(key), mode);
    default:
      return std::make_unique<CFWAppParameterNode>(std::move(place), std::move(key), mode);
  }
}

}  // namespace

CFWRegDataReaderWriter::CFWRegDataReaderWriter(StoreType store, AccessMode mode)
    : hive_(CFWRegDataAccessor::GetStoreHive(store)), mode_(mode) {}

NodeResult<IFWDataNode> CFWRegDataReaderWriter::OpenNode(const NodeAddress& address, NodeLevel level, AccessMode mode) {
  return CatchOutOfMemory([&] { return OpenOrCreateNode(address, level, mode, false); });
}

NodeResult<IFWDataNode> CFWRegDataReaderWriter::CreateNode(const NodeAddress& address, NodeLevel level,
                                                           AccessMode mode) {
  return CatchOutOfMemory([&] { return OpenOrCreateNode(address, level, mode, true); });
}

NodeResult<IFWDataNode> CFWRegDataReaderWriter::OpenOrCreateNode(const NodeAddress& address, NodeLevel level,
                                                                 AccessMode mode, bool create) {
  const StoreBackend backend = GetStoreBackend(address.store, address.version);
  if (backend == StoreBackend::Xml || backend == StoreBackend::Invalid) return DataStatus::NotOpen;
  std::string path;
  if (const DataStatus status = BuildKeyPath(address, level, path); status != DataStatus::Ok) return status;

  KeyResult reached = OpenStoreKey(hive_, path, mode);
  if (create && !reached.key) reached = CreateStoreKey(hive_, path, mode, nullptr);
  if (reached.status != DataStatus::Ok) return reached.status;

  auto node = MakeNode(address, level, std::move(path), std::move(reached.key), mode);
  if (node && node->Status() != DataStatus::Ok) return node->Status();
  return {std::move(node), reached.created};
}

DataStatus CFWRegDataReaderWriter::DeleteNode(const NodeAddress& address, AccessMode mode) {
  if (IsReadOnly(mode) || IsReadOnly(mode_)) return DataStatus::Refused;
  return CatchOutOfMemory([&] {
    std::string path;
    if (BuildKeyPath(address, NodeLevel::Parameter, path) != DataStatus::Ok) return DataStatus::BadArgument;
    return StatusOfRegistryCall(RegDeleteKeyA(hive_, path.c_str()));
  });
}

bool CFWRegDataReaderWriter::NodeExists(const NodeAddress& address, DataStatus& status) {
  status = CatchOutOfMemory([&] {
    std::string path;
    if (BuildKeyPath(address, NodeLevel::Parameter, path) != DataStatus::Ok) return DataStatus::BadArgument;
    return OpenStoreKey(hive_, path, AccessMode::Read).status;
  });
  return status == DataStatus::Ok;
}

std::optional<std::string> ReadStoreRootValue(StoreType store, const char* name, uint32_t version, const char* flavor) {
  std::optional<std::string> text;
  CatchOutOfMemory([&] {
    std::string path;
    DataStatus status = BuildKeyPath({store, version, flavor}, NodeLevel::Parameter, path);
    if (status != DataStatus::Ok) return status;
    const KeyResult opened = OpenStoreKey(CFWRegDataAccessor::GetStoreHive(store), path, AccessMode::Read);
    RegistryValue value;
    status = opened.key ? QueryRegistryValue(opened.key.Get(), name, value) : opened.status;
    if (status == DataStatus::Ok && value.bytes.size() <= kMaxRootValueSize) text = value.Text();
    return status;
  });
  return text;
}
