// The plain text of the product catalogue, and the records it holds. It needs nothing of Windows.
//
// The text is fifteen blocks in a fixed order. Each opens with a tag such as [[Product Name]] and holds entries
// "key=value|". The n-th entries of a section's blocks describe one record and all have its id as their key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CatalogSection { Product, Attribute, Channel, Country, Group };

constexpr std::array<std::string_view, 5> kCatalogSectionNames = {"Product", "Attribute", "Channel", "Country",
                                                                  "Group"};

constexpr int kFirstGroupId = 100;

// The id of a section's first record; the others follow without a gap.
constexpr int FirstIdOf(CatalogSection section) {
  if (section == CatalogSection::Group) return kFirstGroupId;
  return section == CatalogSection::Product ? 1 : 0;
}

// A product. Attributes, channels and countries have only the first three fields.
struct CatalogRecord {
  int id = -1;
  std::string name = {};
  std::string caption = {};
  int licenses = 0;
  int version = 0;
  int groupId = 0;
  bool isAddOn = false;
  std::string stratum = {};
};

// A flavor, with its products.
struct CatalogGroup {
  CatalogGroup(int groupId, std::string_view flavor);

  int id;
  std::string name;
  std::vector<uint32_t> productIds;  // the last in the catalogue first
};

struct CatalogContent {
  uint32_t formatVersion = 0;
  std::string version;
  std::vector<CatalogGroup> groups;
  // Both by CatalogSection. A catalogue may declare more or fewer records than it holds.
  std::array<std::vector<CatalogRecord>, 4> records;
  std::array<uint32_t, kCatalogSectionNames.size()> declaredCounts{};
};

// Nothing when any of the text is unsound.
std::optional<CatalogContent> ParseCatalog(std::string_view text);
