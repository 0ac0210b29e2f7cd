#include "productdata/catalog/product_catalog.h"

#include "platform/windows.h"

#include <algorithm>

#include "crypto/content/deployment.h"
#include "platform/lifetime.h"
#include "productdata/catalog/editions.h"
#include "productdata/catalog/protected_file.h"
#include "productdata/names.h"

uint32_t ProductCatalog::GetDeclaredCount(CatalogSection section) const {
  return content_.declaredCounts.at(static_cast<size_t>(section));
}

const CatalogGroup* ProductCatalog::GetGroup(int id) const {
  const auto group = std::ranges::find(content_.groups, id, &CatalogGroup::id);
  return group != content_.groups.end() ? &*group : nullptr;
}

std::optional<std::string> ProductCatalog::GetGroupName(int id) const {
  const CatalogGroup* group = GetGroup(id);
  return group ? std::optional(group->name) : std::nullopt;
}

std::optional<std::string> ProductCatalog::GetGroupStratum(int id) const {
  const CatalogGroup* group = GetGroup(id);
  if (!group || group->name.empty()) return std::nullopt;
  return std::string(GetEditionStratum(group->name));
}

std::optional<int> ProductCatalog::FindGroupId(const std::string& name) const {
  for (size_t slot = 0; slot < GetGroupCount() && slot < content_.groups.size(); ++slot) {
    if (IsSameName(content_.groups[slot].name, name)) return content_.groups[slot].id;
  }
  return std::nullopt;
}

std::vector<std::string> ProductCatalog::GetFlavorNames() const {
  std::vector<std::string> names;
  for (const CatalogGroup& group : content_.groups) names.push_back(group.name);
  names.resize(GetGroupCount());
  return names;
}

std::span<const CatalogRecord> ProductCatalog::RecordsOf(CatalogSection section) const {
  if (section == CatalogSection::Group) return {};
  return content_.records.at(static_cast<size_t>(section));
}

const CatalogRecord* ProductCatalog::GetRecord(CatalogSection section, int id) const {
  return id >= FirstIdOf(section) ? GetRecordAt(section, id - FirstIdOf(section)) : nullptr;
}

const CatalogRecord* ProductCatalog::GetRecordAt(CatalogSection section, size_t slot) const {
  const auto records = RecordsOf(section);
  return slot < records.size() ? &records[slot] : nullptr;
}

std::optional<int> ProductCatalog::FindRecordId(CatalogSection section, const std::string& name) const {
  for (const CatalogRecord& record : RecordsOf(section)) {
    if (IsSameName(record.name, name)) return record.id;
  }
  return std::nullopt;
}

size_t ProductCatalog::CopySectionName(CatalogSection section, std::span<char> buffer) {
  const std::string_view name = kCatalogSectionNames.at(static_cast<size_t>(section));
  if (name.size() < buffer.size()) buffer[name.copy(buffer.data(), name.size())] = '\0';
  return name.size() + 1;
}

ProductCatalog LoadProductCatalog(const char* location, bool isFullPath) {
  std::string path = "fwm3t2.dat";
  if (location) path = isFullPath ? location : location + ('\\' + path);
  std::string text;
  if (path.size() >= MAX_PATH ||
      ReadProtectedFile(path, SCE::Deployment::kCatalogShares, text) != ProtectedFileResult::Ok)
    return {};
  auto content = ParseCatalog(text);
  return content ? ProductCatalog(std::move(*content)) : ProductCatalog();
}

std::shared_ptr<const ProductCatalog> GetProductCatalog(const char* location, bool isFullPath, bool reload) {
  const auto lock = LockProtectedFiles();
  static Platform::Immortal<std::shared_ptr<const ProductCatalog>> current;
  if (reload || !*current || !(*current)->IsLoaded()) {
    *current = std::make_shared<ProductCatalog>(LoadProductCatalog(location, isFullPath));
  }
  return *current;
}
