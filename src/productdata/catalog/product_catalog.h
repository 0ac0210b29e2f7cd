// The product catalogue, fwm3t2.dat: the host's flavors (the file calls them groups) and its products.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "productdata/catalog/catalog_parser.h"

// A catalogue never changes, so any thread may ask it. Names are compared ignoring case.
class ProductCatalog {
 public:
  // Empty and not loaded.
  ProductCatalog() = default;
  explicit ProductCatalog(CatalogContent content) : content_(std::move(content)), loaded_(true) {}

  bool IsLoaded() const { return loaded_; }
  uint32_t GetFormatVersion() const { return content_.formatVersion; }
  const std::string& GetVersionText() const { return content_.version; }
  uint32_t GetDeclaredCount(CatalogSection section) const;

  const CatalogGroup* GetGroup(int id) const;
  std::optional<std::string> GetGroupName(int id) const;
  std::optional<std::string> GetGroupStratum(int id) const;
  // These three know only the groups that the catalogue declares. A declared group that it lacks has an empty name.
  std::optional<int> FindGroupId(const std::string& name) const;
  uint32_t GetGroupCount() const { return GetDeclaredCount(CatalogSection::Group); }
  std::vector<std::string> GetFlavorNames() const;

  // Products, attributes, channels and countries; null where there is none.
  const CatalogRecord* GetRecord(CatalogSection section, int id) const;
  const CatalogRecord* GetRecordAt(CatalogSection section, size_t slot) const;
  std::optional<int> FindRecordId(CatalogSection section, const std::string& name) const;

  // Answers the room that the name needs with its terminator. A smaller buffer gets nothing.
  static size_t CopySectionName(CatalogSection section, std::span<char> buffer);

 private:
  std::span<const CatalogRecord> RecordsOf(CatalogSection section) const;

  CatalogContent content_;
  bool loaded_ = false;
};

// Reads the file: from the current folder when the location is null, else from that folder or that full path.
ProductCatalog LoadProductCatalog(const char* location, bool isFullPath);

// The process's catalogue, never null. It is loaded from the location unless an earlier load succeeded. A reload
// replaces it, also when the reload fails; those who hold the old one can go on using it.
std::shared_ptr<const ProductCatalog> GetProductCatalog(const char* location, bool isFullPath, bool reload);
