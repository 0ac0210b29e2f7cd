#include "productdata/catalog/installed_flavor.h"

#include "platform/lifetime.h"
#include "productdata/catalog/protected_file.h"

namespace {

constexpr size_t kMaxTextLength = 37;
constexpr std::string_view kFlavorLabel = "Flavor=";

struct FlavorCache {
  std::string flavor;
  bool filled = false;
};

}  // namespace

InstalledFlavorResult ReadInstalledFlavor(std::string& flavor, const std::string& filePath) {
  flavor.clear();
  std::string text;
  const ProtectedFileResult result = ReadProtectedFile(filePath, SCE::Deployment::kInstalledFlavorShares, text);
  if (result == ProtectedFileResult::Unreadable) return InstalledFlavorResult::Unreadable;
  if (result == ProtectedFileResult::Undecipherable) return InstalledFlavorResult::Undecipherable;
  if (text.size() > kMaxTextLength) return InstalledFlavorResult::TooLong;

  const size_t label = text.find(kFlavorLabel);
  if (label == text.npos) return InstalledFlavorResult::NoFlavor;
  flavor = text.substr(label + kFlavorLabel.size());
  return InstalledFlavorResult::Ok;
}

std::string GetInstalledFlavor(const std::string& filePath, bool reload) {
  const auto lock = LockProtectedFiles();
  static Platform::Immortal<FlavorCache> cache;
  if (reload || !cache->filled)
    cache->filled = ReadInstalledFlavor(cache->flavor, filePath) == InstalledFlavorResult::Ok;
  return cache->flavor;
}
