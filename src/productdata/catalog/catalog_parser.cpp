#include "productdata/catalog/catalog_parser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>

#include "productdata/catalog/editions.h"

namespace {

constexpr uint32_t kFormatVersion = 1;
constexpr size_t kMaxRecords = 100;
constexpr size_t kMaxNameLength = 19;
constexpr size_t kMaxCaptionLength = 255;
constexpr size_t kMaxGroupNameLength = 29;
constexpr size_t kMaxVersionLength = 5;

constexpr std::string_view kTags[] = {
    "[[Format Info]]",    "[[Product Caption]]", "[[Product Name]]",      "[[Product Version]]", "[[Product Licenses]]",
    "[[Product Add-On]]", "[[Product Group]]",   "[[Attribute Caption]]", "[[Attribute Name]]",  "[[Channel Caption]]",
    "[[Channel Name]]",   "[[Country Caption]]", "[[Country Name]]",      "[[Group List]]",      "[[Meta Data]]",
};
constexpr size_t kFormatBlock = 0;
constexpr size_t kGroupBlock = 13;
constexpr size_t kMetaBlock = 14;

// The blocks of a section are the columns of its table, in this order.
enum Column { kCaption, kName, kVersion, kLicenses, kAddOn, kGroup };

struct Table {
  CatalogSection section;
  size_t firstBlock;
  size_t columns;
};

constexpr Table kTables[] = {
    {CatalogSection::Product, 1, 6},
    {CatalogSection::Attribute, 7, 2},
    {CatalogSection::Channel, 9, 2},
    {CatalogSection::Country, 11, 2},
};

struct Entry {
  std::string_view key;
  std::string_view value;
};

struct Block {
  std::string_view text;
  std::vector<Entry> entries;
};

bool IsEmpty(const Block& block) { return block.text.size() < 2; }

// As atoi, but defined for any number of digits.
int NumberOf(std::string_view text) {
  return static_cast<int>(
      std::clamp<long long>(std::strtoll(std::string(text).c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

// Text after the last "|" is no entry.
bool ReadEntries(Block& block) {
  if (IsEmpty(block)) return true;
  std::string_view rest = block.text;
  for (size_t end = rest.find('|'); end != rest.npos; rest.remove_prefix(end + 1), end = rest.find('|')) {
    const size_t equals = rest.substr(0, end).find('=');
    if (equals == rest.npos) return false;
    block.entries.push_back({rest.substr(0, equals), rest.substr(equals + 1, end - equals - 1)});
  }
  return true;
}

std::optional<std::vector<Block>> SplitIntoBlocks(std::string_view text) {
  std::vector<Block> blocks;
  for (const std::string_view tag : kTags) {
    const size_t start = text.find(tag);
    if (start == text.npos) return std::nullopt;
    if (!blocks.empty()) blocks.back().text = text.substr(0, start);
    text.remove_prefix(start + tag.size());
    blocks.push_back({text, {}});
  }
  if (!std::ranges::all_of(blocks, ReadEntries)) return std::nullopt;
  return blocks;
}

bool ParseFormatInfo(const Block& block, CatalogContent& content) {
  for (const Entry& entry : block.entries) {
    if (entry.key.starts_with('[')) break;
    if (entry.key == "FormatVersion") content.formatVersion = NumberOf(entry.value);
  }
  return content.formatVersion == kFormatVersion;
}

bool ParseGroups(const Block& block, std::vector<CatalogGroup>& groups) {
  if (block.entries.size() > kMaxRecords) return false;
  for (const Entry& entry : block.entries) {
    const int id = kFirstGroupId + static_cast<int>(groups.size());
    if (NumberOf(entry.key) != id || entry.value.size() > kMaxGroupNameLength) return false;
    groups.emplace_back(id, entry.value);
  }
  return true;
}

std::optional<CatalogRecord> ParseRecord(std::span<const Block> columns, size_t row) {
  const std::string_view key = columns.front().entries[row].key;
  if (!std::ranges::all_of(columns, [&](const Block& column) { return column.entries[row].key == key; }))
    return std::nullopt;
  const auto cell = [&](Column column) { return columns[column].entries[row].value; };
  if (cell(kName).size() > kMaxNameLength || cell(kCaption).size() > kMaxCaptionLength) return std::nullopt;

  CatalogRecord record{NumberOf(key), std::string(cell(kName)), std::string(cell(kCaption))};
  if (columns.size() > kGroup) {
    record.licenses = NumberOf(cell(kLicenses));
    record.version = NumberOf(cell(kVersion));
    record.groupId = NumberOf(cell(kGroup));
    record.isAddOn = NumberOf(cell(kAddOn)) == 1;
  }
  return record;
}

// A table ends with its shortest column.
bool ParseTable(std::span<const Block> columns, int firstId, std::vector<CatalogRecord>& records) {
  size_t rows = SIZE_MAX;
  for (const Block& column : columns) rows = std::min(rows, column.entries.size());
  if (rows > kMaxRecords) return false;
  for (size_t row = 0; row < rows; ++row) {
    auto record = ParseRecord(columns, row);
    if (!record || record->id != firstId + static_cast<int>(row)) return false;
    records.push_back(std::move(*record));
  }
  return true;
}

bool ParseMetaData(const Block& block, CatalogContent& content) {
  for (const Entry& entry : block.entries) {
    if (const auto* section = std::ranges::find(kCatalogSectionNames, entry.key);
        section != kCatalogSectionNames.end()) {
      const auto count = static_cast<uint32_t>(NumberOf(entry.value));
      if (count > kMaxRecords) return false;
      content.declaredCounts[section - kCatalogSectionNames.begin()] = count;
    } else if (entry.key == "Version") {
      if (entry.value.size() > kMaxVersionLength) return false;
      content.version = entry.value;
    }
  }
  return !IsEmpty(block);
}

bool LinkProductsToGroups(CatalogContent& content) {
  for (CatalogRecord& product : content.records[static_cast<size_t>(CatalogSection::Product)]) {
    const auto group = std::ranges::find(content.groups, product.groupId, &CatalogGroup::id);
    if (group == content.groups.end()) return false;
    product.stratum = GetEditionStratum(group->name);
    group->productIds.insert(group->productIds.begin(), product.id);
  }
  return true;
}

}  // namespace

CatalogGroup::CatalogGroup(int groupId, std::string_view flavor)
    : id(groupId), name(flavor.size() > kMaxGroupNameLength + 1 ? "name too large" : flavor) {}

std::optional<CatalogContent> ParseCatalog(std::string_view text) {
  const auto blocks = SplitIntoBlocks(text.substr(0, text.find('\0')));
  CatalogContent content;
  if (!blocks || !ParseFormatInfo((*blocks)[kFormatBlock], content) ||
      !ParseGroups((*blocks)[kGroupBlock], content.groups)) {
    return std::nullopt;
  }
  for (const Table& table : kTables) {
    const auto columns = std::span(*blocks).subspan(table.firstBlock, table.columns);
    if (!ParseTable(columns, FirstIdOf(table.section), content.records[static_cast<size_t>(table.section)]))
      return std::nullopt;
  }
  if (!ParseMetaData((*blocks)[kMetaBlock], content) || !LinkProductsToGroups(content)) return std::nullopt;
  return content;
}
