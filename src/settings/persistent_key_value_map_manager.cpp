#include "settings/persistent_key_value_map_manager.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>

#include "platform/lifetime.h"
#include "platform/text.h"
#include "settings/file_locations.h"
#include "settings/ini_shim_logger.h"
#include "settings/legacy_key_value_map.h"
#include "settings/names.h"
#include "settings/persistent_key_value_map.h"
#include "settings/store_lock.h"

namespace Varnik::Utilities {
namespace {

constexpr char kLogSource[] = "src\\persistentkeyvaluemapmanager";
constexpr unsigned kGetFailedSite = 403;
constexpr unsigned kSetFailedSite = 469;

// Copies as much as fits before a closing null, and returns that count. The text may lie in the buffer itself.
int CopyCut(std::string_view text, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  const size_t count = std::min(text.size(), buffer.size() - 1);
  if (count > 0) std::memmove(buffer.data(), text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// `text` is what a map gave, with its closing nulls.
int CopyFound(std::string_view text, bool isList, std::span<char> buffer) {
  if (buffer.size() <= 1) return 0;
  if (buffer.size() < text.size()) return CopyCut(text, buffer);
  std::ranges::copy(text, buffer.begin());
  return static_cast<int>(text.size()) - (isList ? 2 : 1);
}

}  // namespace

PersistentKeyValueMapManager& PersistentKeyValueMapManager::Instance() {
  static Platform::Immortal<PersistentKeyValueMapManager> manager;
  return *manager;
}

int PersistentKeyValueMapManager::GetValue(const std::string& section, const std::string& key, const char* defaultValue,
                                           char* returnedString, DWORD size, const std::string& path) {
  const auto lock = LockStore();
  const std::span<char> buffer(returnedString, returnedString ? size : 0);
  const auto [upperSection, upperKey] = NormalizeSectionAndKey(section, key);
  if (const std::optional<std::string> found = Read(upperSection, upperKey, path))
    return CopyFound(*found, section.empty() || key.empty(), buffer);
  IniShimLogger::Log(kLogSource, kGetFailedSite, "PersistentKeyValueMapManager::GetValue -- The get operation failed.");
  return CopyCut(Platform::ViewOf(defaultValue), buffer);
}

int PersistentKeyValueMapManager::SetValue(const std::string& section, const std::string& key, const char* value,
                                           const std::string& path) {
  const auto lock = LockStore();
  const auto [upperSection, upperKey] = NormalizeSectionAndKey(section, key);
  const int result = Write(upperSection, upperKey, value, path);
  if (result < 0)
    IniShimLogger::Log(kLogSource, kSetFailedSite,
                       "PersistentKeyValueMapManager::SetValue -- The set operation failed.");
  return result;
}

void PersistentKeyValueMapManager::ResetMaps() {
  const auto lock = LockStore();
  mapsByFile_.clear();
  stores_.clear();
}

void PersistentKeyValueMapManager::SetProductInfo(const std::string& version, const std::string& flavor,
                                                  const std::string& product) {
  const auto lock = LockStore();
  identity_ = ProductStratumInfo(version, flavor, product);
  ResetMaps();
  CurrentProductStratumInfo() = identity_;
}

std::optional<std::string> PersistentKeyValueMapManager::Read(const std::string& section, const std::string& key,
                                                              const std::string& path) try {
  const Target target = FindTarget(path);
  std::string text;
  if (target.map->GetValue(section, key, text, target.fileName) < 0) return std::nullopt;
  return text;
} catch (const std::exception&) {
  return std::nullopt;
}

int PersistentKeyValueMapManager::Write(const std::string& section, const std::string& key, const char* value,
                                        const std::string& path) try {
  const Target target = FindTarget(path);
  // After a write the map holds the file, and the caller's old settings would never be imported.
  if (target.import == ImportResult::Postponed) return kFailed;
  return value ? target.map->SetValue(section, key, value, target.fileName)
               : target.map->Delete(section, key, target.fileName);
} catch (const std::exception&) {
  return kFailed;
}

PersistentKeyValueMapManager::Target PersistentKeyValueMapManager::FindTarget(const std::string& path) {
  InitIniRoutingTable();
  const std::string fileName = GetUpperCaseFileName(path);
  if (const Map map = GetMapForFile(fileName)) return {map, fileName, ImportIfMissing(*map, path, fileName)};
  return {std::make_shared<LegacyKeyValueMap>(MakeLocation<UserDefinedDirectory>(identity_), path), fileName};
}

ImportResult PersistentKeyValueMapManager::ImportIfMissing(IPersistentKeyValueMap& map, const std::string& path,
                                                           const std::string& fileName) {
  if (map.HasFile(fileName)) return ImportResult::NothingToImport;
  return LegacyKeyValueMap(MakeLocation<UserDefinedDirectory>(identity_), path).ImportInto(map);
}

void PersistentKeyValueMapManager::InitIniRoutingTable() {
  if (!mapsByFile_.empty()) return;
  // Filled aside, because a table left half full by an exception would count as complete.
  std::map<std::string, Map> maps;
  for (const IniRoute& route : IniRoutingTable()) {
    const std::string fileName(route.name);
    maps.emplace(fileName, CreateKeyValueMap(route, fileName));
  }
  mapsByFile_ = std::move(maps);
}

PersistentKeyValueMapManager::Map PersistentKeyValueMapManager::GetMapForFile(const std::string& fileName) {
  if (const auto known = mapsByFile_.find(fileName); known != mapsByFile_.end()) return known->second;
  const IniRoute* route = FindExtensionRoute(fileName);
  return route ? mapsByFile_.emplace(fileName, CreateKeyValueMap(*route, fileName)).first->second : nullptr;
}

PersistentKeyValueMapManager::Map PersistentKeyValueMapManager::CreateKeyValueMap(const IniRoute& route,
                                                                                  const std::string& fileName) {
  const auto locate = [this](DirectoryKind usual) {
    return IsDataDirectoryReleaseMode() ? MakeLocation<DeveloperDataDirectory>(identity_) : usual(identity_);
  };
  if (route.alwaysLegacy || IsIniLegacyMode())
    return std::make_shared<LegacyKeyValueMap>(locate(route.directory), fileName);
  Map& store = stores_[route.store.name];
  if (!store)
    store = std::make_shared<PersistentKeyValueMap>(locate(route.store.directory), std::string(route.store.name));
  return store;
}

}  // namespace Varnik::Utilities
