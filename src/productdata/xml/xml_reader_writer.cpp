#include "productdata/xml/xml_reader_writer.h"

#include <algorithm>

#include "platform/com_types.h"
#include "platform/text.h"
#include "productdata/names.h"
#include "productdata/xml/xml_change.h"
#include "productdata/xml/xml_nodes.h"

using Platform::XmlNode;

namespace {

// Empty pieces make no step.
void SplitPath(std::string_view path, std::vector<XmlStep>& steps) {
  while (!path.empty()) {
    const std::string_view piece = path.substr(0, path.find('/'));
    if (!piece.empty()) steps.push_back({std::string(piece)});
    path.remove_prefix(std::min(path.size(), piece.size() + 1));
  }
}

DataStatus BuildSteps(const NodeAddress& address, NodeLevel level, std::vector<XmlStep>& steps) {
  steps = {{std::string(GetStoreXMLElement(address.store))}};
  if (steps.front().tag.empty()) return DataStatus::BadArgument;
  if (level == NodeLevel::Branch) return DataStatus::Ok;

  const bool hasFlavor = !IsMissing(address.flavor);
  if (IsPathVersion(address.version)) {
    steps.push_back({std::string(kVersionTag), VersionText(address.version)});
  } else if (hasFlavor) {
    return DataStatus::BadVersion;
  }
  if (level == NodeLevel::Flavor && !hasFlavor) return DataStatus::BadFlavor;
  if (level >= NodeLevel::Flavor && hasFlavor) steps.push_back({std::string(kFlavorTag), address.flavor});
  if (level >= NodeLevel::Parameter) SplitPath(Platform::ViewOf(address.subPath), steps);

  // The whole branch must not be mistaken for a version that no path can name.
  if (steps.size() == 1 && address.version != 0) return DataStatus::BadVersion;
  return std::ranges::all_of(steps, &XmlStep::IsValid) ? DataStatus::Ok : DataStatus::NotOpen;
}

std::unique_ptr<IFWDataNode> MakeNode(const NodeAddress& address, NodeLevel level, const XmlNode& element,
                                      AccessMode mode, const std::string& path) {
  if (level == NodeLevel::Branch) return std::make_unique<CFWXMLBranchNode>(address.store, element, mode, path);
  if (level >= NodeLevel::Parameter)
    return std::make_unique<CFWAppXMLParameterNode>(address.store, element, mode, path);
  if (address.version < kFirstXmlVersion || GetStoreXMLElement(address.store) == kCommonTag) return nullptr;
  if (level == NodeLevel::Version)
    return std::make_unique<CFWXMLVersionNode>(address.store, address.version, element, mode, path);
  return std::make_unique<CFWXMLFlavorNode>(address.store, address.version, address.flavor, element, mode, path);
}

}  // namespace

// Runs an operation that gives a status or a NodeResult, turning a failure of MSXML into NotOpen.
template <class Operation>
auto CFWXMLDataReaderWriter::Guarded(Operation&& operation) -> decltype(operation()) {
  try {
    return CatchOutOfMemory(operation);
  } catch (const Platform::ComError& error) {
    SetComError(error);
    return DataStatus::NotOpen;
  }
}

CFWXMLDataReaderWriter::CFWXMLDataReaderWriter(StoreType store, AccessMode mode) : mode_(mode) {
  DataStatus status;
  if (!CFWXMLDataFileAccessor::Instance().GetDocument(document_, store, mode, status)) SetResult(E_FAIL);
}

DataStatus CFWXMLDataReaderWriter::BuildNodePath(const NodeAddress& address, NodeLevel level) {
  path_.clear();
  if (const DataStatus status = BuildSteps(address, level, steps_); status != DataStatus::Ok) return status;
  std::string path = BuildPrefixPath(steps_);
  if (path.size() > kMaxXPathLength) return DataStatus::PathTooLong;
  path_ = std::move(path);
  return DataStatus::Ok;
}

XmlNode CFWXMLDataReaderWriter::SelectNode(const std::string& xpath) const {
  return document_ ? Platform::SelectXmlNode(*document_, Platform::ToWide(xpath)) : nullptr;
}

NodeResult<IFWDataNode> CFWXMLDataReaderWriter::OpenNode(const NodeAddress& address, NodeLevel level, AccessMode mode) {
  return Guarded([&] { return OpenOrCreateNode(address, level, mode, false); });
}

NodeResult<IFWDataNode> CFWXMLDataReaderWriter::CreateNode(const NodeAddress& address, NodeLevel level,
                                                           AccessMode mode) {
  return Guarded([&] { return OpenOrCreateNode(address, level, mode, true); });
}

NodeResult<IFWDataNode> CFWXMLDataReaderWriter::OpenOrCreateNode(const NodeAddress& address, NodeLevel level,
                                                                 AccessMode mode, bool create) {
  const StoreBackend backend = GetStoreBackend(address.store, address.version);
  if (backend != StoreBackend::Xml && backend != StoreBackend::Either) return DataStatus::NotOpen;
  DataStatus status = BuildNodePath(address, level);
  if (status != DataStatus::Ok) return status == DataStatus::PathTooLong ? status : DataStatus::NotOpen;

  const CXMLFileLocker locker(address.store, mode);
  // After a failure the document held so far stays, but it may be stale or another store's.
  const bool isCurrent = CFWXMLDataFileAccessor::Instance().GetDocument(document_, address.store, mode, status);
  XmlNode element = isCurrent ? SelectNode(path_) : nullptr;
  const bool isNew = !element;
  if (isNew) {
    status = create ? CreatePath(address.store, mode, element) : DataStatus::NotOpen;
    if (status != DataStatus::Ok) return status;
  }

  auto node = MakeNode(address, level, element, mode, path_);
  if (node && node->Status() != DataStatus::Ok) return node->Status();
  return {std::move(node), isNew};
}

// The branch element itself is never created.
DataStatus CFWXMLDataReaderWriter::CreatePath(StoreType store, AccessMode mode, XmlNode& element) {
  XmlChange change(store, mode);
  if (change.Status() != DataStatus::Ok) return change.Status();
  document_ = change.Document();

  std::span<const XmlStep> existing = steps_;
  while (!existing.empty() && !(element = SelectNode(BuildPrefixPath(existing))))
    existing = existing.first(existing.size() - 1);
  if (existing.size() == steps_.size()) return DataStatus::Ok;
  if (!element || !IsValid()) return DataStatus::NotOpen;
  if (IsReadOnly(mode_)) return DataStatus::Refused;

  for (const XmlStep& step : std::span(steps_).subspan(existing.size())) element = change.AppendElement(element, step);
  return change.Save();
}

DataStatus CFWXMLDataReaderWriter::DeleteNode(const NodeAddress& address, AccessMode mode) {
  return Guarded([&] {
    XmlChange change(address.store, mode);
    if (change.Status() != DataStatus::Ok) return change.Status();
    document_ = change.Document();
    if (const DataStatus status = BuildNodePath(address, NodeLevel::Parameter); status != DataStatus::Ok) return status;
    const XmlNode element = SelectNode(path_);
    if (!element) return DataStatus::NotOpen;
    if (IsReadOnly(mode_)) return DataStatus::Refused;
    change.Remove(element);
    return change.Save();
  });
}

bool CFWXMLDataReaderWriter::NodeExists(const NodeAddress& address, DataStatus& status) {
  bool found = false;
  status = Guarded([&] {
    const DataStatus built = document_ ? BuildNodePath(address, NodeLevel::Parameter) : DataStatus::BadArgument;
    found = built == DataStatus::Ok && SelectNode(path_);
    return built;
  });
  return found;
}

size_t CFWXMLDataReaderWriter::CountChildrenAtPath(const NodeAddress& address) {
  DataStatus status;
  HRESULT result;
  return NodeExists(address, status) ? CountXMLChildNodes(document_, path_.c_str(), result) : 0;
}

std::optional<std::string> CFWXMLDataReaderWriter::GetNodeValueText(const char* xpath) {
  std::optional<std::string> text;
  Guarded([&] {
    if (const XmlNode node = xpath ? SelectNode(xpath) : nullptr) text = TypedTextOf(*node);
    return DataStatus::Ok;
  });
  return text;
}

std::vector<XmlNode> CFWXMLDataReaderWriter::SelectNodes(const char* xpath) {
  HRESULT result;
  auto nodes = SelectXMLNodes(document_, xpath, result);
  if (FAILED(result)) SetComError(Platform::ComError(result));
  return nodes;
}

bool CFWXMLDataReaderWriter::SetSelectionNamespaces(const char* namespaces) {
  if (!namespaces || !document_) return false;
  SetResult(document_->setProperty(Platform::Bstr(L"SelectionNamespaces").Get(),
                                   Platform::Variant(Platform::ToWide(namespaces)).Get()));
  if (!IsValid()) SetErrorText(*document_);
  return IsValid();
}
