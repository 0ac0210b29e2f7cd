#include "productdata/app_param_utility.h"

#include <algorithm>
#include <cstdlib>

#include "productdata/catalog/catalog_utility.h"
#include "productdata/names.h"

namespace {

constexpr uint32_t kFirstVersionWithFlavorExe = 15;
constexpr uint32_t kVersionLimit = 1000;

// The executable that the node names, provided that it is of the node's version.
std::optional<std::string> HostExeOf(CFWAppParameterNode& node) {
  std::string path;
  if (node.GetStringValue("Path", path) != DataStatus::Ok) return std::nullopt;
  if (CAppParamUtility::GetExeProductVersion(path) != static_cast<int>(node.Place().version)) return std::nullopt;
  return path;
}

// Lets `collect` add the entries of every selected version node in [first, limit).
template <class Collect>
VersionList ListVersions(std::optional<uint32_t> only, uint32_t first, uint32_t limit, AccessMode view,
                         Collect collect) try {
  const auto branch = CreateRootNode(StoreType::Product, view);
  if (!branch) return {VersionList::Result::NoProductBranch};

  std::vector<uint32_t> versions;
  if (only) {
    versions.push_back(*only);
  } else {
    std::vector<std::string> names;
    if (branch->GetChildNames(names) != DataStatus::Ok || names.empty()) return {VersionList::Result::NoEntry};
    for (const std::string& name : names) versions.push_back(std::atoi(name.c_str()));
  }

  VersionList list{VersionList::Result::Ok};
  for (const uint32_t version : versions) {
    if (version < first || version >= limit) continue;
    if (const auto node = CreateVersionNode(StoreType::Product, version, view)) collect(*node.node, list.entries);
  }
  if (list.entries.empty()) list.result = VersionList::Result::NothingInstalled;
  return list;
} catch (const std::bad_alloc&) {
  return {VersionList::Result::NoEntry};
}

}  // namespace

size_t VersionList::MaxLength() const {
  return entries.empty() ? 0 : std::ranges::max_element(entries, {}, &std::string::size)->size() + 1;
}

uint32_t CAppParamUtility::CountVersionFlavors(int version, bool include32BitView) {
  uint32_t count = CountInstalledFlavors(version, true, AccessMode::Read);
  if (include32BitView && IsRegistry32ViewEnabled())
    count += CountInstalledFlavors(version, true, AccessMode::Read32BitView);
  return count;
}

uint32_t CAppParamUtility::CountInstalledFlavors(int version, bool checkInstalled, AccessMode view) {
  return GetVersionFlavorList(version, checkInstalled, view).entries.size();
}

uint32_t CAppParamUtility::CountLegacyVersions(int version, bool checkPath) {
  return GetLegacyVersionList(version, checkPath).entries.size();
}

VersionList CAppParamUtility::GetVersionFlavors(int version) {
  return GetVersionFlavorList(version, true, AccessMode::Read);
}

VersionList CAppParamUtility::GetVersionFlavors32(int version) {
  return GetVersionFlavorList(version, true, AccessMode::Read32BitView);
}

VersionList CAppParamUtility::GetLegacyVersions(int version) { return GetLegacyVersionList(version, true); }

VersionList CAppParamUtility::GetVersionFlavorList(int version, bool checkInstalled, AccessMode view) {
  const auto collectFlavors = [&](CFWVersionNode& node, std::vector<std::string>& entries) {
    std::vector<std::string> flavors;
    if (node.GetChildNames(flavors) != DataStatus::Ok) return;
    for (const std::string& name : flavors) {
      const auto flavor = node.OpenFlavor(name.c_str(), view);
      if (flavor && (!checkInstalled || IsFlavorInstalledAt(*flavor.node, view == AccessMode::Read32BitView))) {
        entries.push_back(VersionText(node.Place().version) + '-' + name);
      }
    }
  };
  const auto only = version >= 0 ? std::optional<uint32_t>(version) : std::nullopt;
  const uint32_t limit = version < kEveryVersion ? -static_cast<uint32_t>(version) : kVersionLimit;
  return ListVersions(only, kFirstFlavoredVersion, limit, view, collectFlavors);
}

VersionList CAppParamUtility::GetLegacyVersionList(int version, bool checkPath) {
  const auto collectVersion = [&](CFWVersionNode& node, std::vector<std::string>& entries) {
    if (!checkPath || HostExeOf(node)) entries.push_back(VersionText(node.Place().version));
  };
  const auto only = version != kEveryVersion ? std::optional<uint32_t>(version) : std::nullopt;
  return ListVersions(only, 0, kFirstFlavoredVersion, AccessMode::Read, collectVersion);
}

bool CAppParamUtility::IsFlavorInstalledAt(CFWFlavorNode& node, bool use32BitExe) {
  const auto hostExe = HostExeOf(node);
  if (!hostExe) return false;
  const RegistryPlace& place = node.Place();
  if (place.version < kFirstVersionWithFlavorExe) {
    const auto flavor = ReadFlavorBesideExe(*hostExe, true);
    return flavor && IsSameName(*flavor, place.flavor);
  }

  const auto suffix = CProductCatalogUtility().GetExeSuffix(place.flavor);
  std::string folder;
  return suffix && GetFolderOfPath(*hostExe, folder) == FolderResult::Ok &&
         FileExists(folder + (use32BitExe ? "fww32" : "fww") + *suffix + ".exe");
}

CAppParamUtility::ExeSummary CAppParamUtility::SummarizeExe(const std::string& path) {
  const int version = GetExeProductVersion(path);
  if (version < 1) return {version, version};
  if (static_cast<uint32_t>(version) >= kFirstVersionWithFlavorExe) return {ExeSummary::kFlavored, version};
  const auto flavor = ReadFlavorBesideExe(path, true);
  if (!flavor) return {ExeSummary::kNoFolder, version};
  return {static_cast<uint32_t>(version) < kFirstFlavoredVersion ? ExeSummary::kLegacy : ExeSummary::kFlavored, version,
          *flavor};
}

bool GetCommonFilesPath(std::span<char> path) {
  if (path.empty()) return false;
  path.front() = '\0';
  const auto folder = ReadCommonFilesFolder(AccessMode::Read);
  if (!folder || folder->size() >= path.size()) return false;
  std::copy_n(folder->c_str(), folder->size() + 1, path.begin());
  return true;
}
