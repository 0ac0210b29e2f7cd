#include "productdata/catalog/catalog_utility.h"

#include <charconv>

#include "productdata/catalog/editions.h"
#include "productdata/names.h"
#include "productdata/registry/registry_nodes.h"

CProductCatalogUtility::CProductCatalogUtility() : catalog_(GetProductCatalog(nullptr, false, false)) {
  if (!catalog_->IsLoaded()) LoadFromCommonFiles(false);
}

CProductCatalogUtility::CProductCatalogUtility(const std::string& folder)
    : catalog_(GetProductCatalog(folder.c_str(), false, false)) {}

bool CProductCatalogUtility::LoadFromCommonFiles(bool reload) {
  auto folder = ReadCommonFilesFolder(AccessMode::Read);
  if (!folder && IsRegistry32ViewEnabled()) folder = ReadCommonFilesFolder(AccessMode::Read32BitView);
  if (!folder) return false;
  catalog_ = GetProductCatalog(folder->c_str(), false, reload);
  return catalog_->IsLoaded();
}

bool CProductCatalogUtility::IsFlavorListed(const std::string& flavor) const {
  return !flavor.empty() && catalog_->FindGroupId(flavor);
}

std::optional<std::string> CProductCatalogUtility::GetExeSuffix(const std::string& flavor) const {
  return catalog_->IsLoaded() ? GetExeSuffixForFlavor(flavor) : std::nullopt;
}

double CProductCatalogUtility::GetCatalogVersion() const {
  const std::string& text = catalog_->GetVersionText();
  double version = 0;
  std::from_chars(text.data(), text.data() + text.size(), version);
  return version >= 1.0 && version <= 2.0 ? version : -1.0;
}

std::optional<std::string> CProductCatalogUtility::GetStratum(const std::string& flavor) const {
  const auto id = catalog_->FindGroupId(flavor);
  return id ? catalog_->GetGroupStratum(*id) : std::nullopt;
}

std::vector<std::string> CProductCatalogUtility::GetFlavorsOfStratum(const std::string& stratum) const {
  std::vector<std::string> flavors = catalog_->GetFlavorNames();
  std::erase_if(flavors, [&](const std::string& flavor) {
    return flavor.empty() || !IsSameName(std::string(GetEditionStratum(flavor)), stratum);
  });
  return flavors;
}

std::optional<std::string> CProductCatalogUtility::GetProductCode(const std::string& flavor) const {
  return std::optional<std::string>(catalog_->IsLoaded() ? GetCodeForFlavor(flavor) : std::nullopt);
}

std::optional<std::string> CProductCatalogUtility::GetFlavorOfProductCode(const std::string& code) const {
  return std::optional<std::string>(catalog_->IsLoaded() ? GetFlavorForCode(code) : std::nullopt);
}
