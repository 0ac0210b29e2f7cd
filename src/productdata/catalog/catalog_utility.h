#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "productdata/catalog/product_catalog.h"

// Finds the product catalogue and answers questions about flavors from it. Without a catalogue it knows no flavor.
class CProductCatalogUtility {
 public:
  // Looks in the current folder, then in the installation's common-files folder.
  CProductCatalogUtility();
  explicit CProductCatalogUtility(const std::string& folder);

  // The folder comes from the default registry view; from the 32-bit view only when the default has none.
  bool LoadFromCommonFiles(bool reload);

  bool IsFlavorListed(const std::string& flavor) const;
  std::optional<std::string> GetExeSuffix(const std::string& flavor) const;

  // From 1.0 to 2.0, and otherwise -1.0.
  double GetCatalogVersion() const;
  std::optional<std::string> GetFlavorName(int groupId) const { return catalog_->GetGroupName(groupId); }
  std::optional<int> GetGroupId(const std::string& flavor) const { return catalog_->FindGroupId(flavor); }
  std::optional<std::string> GetStratum(const std::string& flavor) const;
  std::vector<std::string> GetFlavorsOfStratum(const std::string& stratum) const;
  std::optional<std::string> GetProductCode(const std::string& flavor) const;
  std::optional<std::string> GetFlavorOfProductCode(const std::string& code) const;

 private:
  std::shared_ptr<const ProductCatalog> catalog_;
};
