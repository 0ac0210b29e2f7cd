#include "fileaccess/path_redirector.h"

#include <utility>

#include "fileaccess/base_directory.h"
#include "platform/last_error.h"

using FileSystem::FullPath;
using FileSystem::kPathCapacity;
using FileSystem::PathParts;
using FileSystem::WithBackslash;

namespace {

constexpr char kTokenDelimiter = '%';

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return Platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// What does not exist yet has no long form, so it is kept behind that of its deepest existing folder.
std::optional<std::string> GetLongPath(const std::string& path) {
  for (size_t end = path.size(); end > 0 && end != path.npos; end = path.rfind('\\', end - 1)) {
    char longForm[kPathCapacity];
    const DWORD length = GetLongPathNameA(path.substr(0, end).c_str(), longForm, sizeof longForm);
    if (length == 0) continue;
    if (length + path.size() - end >= kPathCapacity) return std::nullopt;
    return longForm + path.substr(end);
  }
  return path;
}

// The longest base folder that holds the path; empty when none does.
std::string FindBaseFolder(const std::string& path) {
  std::string best;
  for (const int id : Redirection::BaseIdOrder()) {
    std::string folder = WithBackslash(BaseDirectoryOrEmpty(id));
    if (folder.size() > best.size() && StartsWithNoCase(path, folder)) best = std::move(folder);
  }
  return best;
}

// One pass is all: the folder comes from a real path, where "%CurrentPath%" would be just a name.
std::string InsertCurrentPath(const std::string& target, const std::string& folder) {
  Util::TString text = target.c_str();
  SubstituteTokens(text, kTokenDelimiter, TokenMap{{"CurrentPath", folder.c_str()}});
  return text.CStr();
}

}  // namespace

PathRedirector::PathRedirector() { Initialise(); }

PathRedirector& PathRedirector::Instance() {
  static Platform::Immortal<PathRedirector> instance;
  return *instance;
}

Util::TString PathRedirector::Redirect(const Util::TString& requested) {
  const Platform::LastErrorGuard keepLastError;
  PathRedirector& self = Instance();
  const std::lock_guard guard(self.lock_);
  const auto resolved = self.enabled_ ? self.Resolve(requested.CStr()) : std::nullopt;
  return resolved ? Util::TString(resolved->c_str()) : requested;
}

bool PathRedirector::Redirect(Util::TString& redirected, const Util::TString& requested) {
  redirected = Redirect(requested);
  return false;
}

Util::TString PathRedirector::GetRedirectedPath(const Util::TString& path, const char* /*sourceFile*/, int /*line*/) {
  return Redirect(path);
}

int PathRedirector::SetEnabled(bool on) {
  const std::lock_guard guard(lock_);
  return std::exchange(enabled_, on);
}

int PathRedirector::IsEnabled() const {
  const std::lock_guard guard(lock_);
  return enabled_;
}

Util::TString PathRedirector::GetLocationDirectory(unsigned kind) const {
  const auto kinds = Redirection::LocationPlaces();
  if (kind >= kinds.size()) return {};
  const std::lock_guard guard(lock_);
  const Redirection::Place& place = kinds[kind][variant_];
  return FinishFolder(WithBackslash(BaseDirectoryOrEmpty(place.baseId)) + place.folderTemplate).value_or("").c_str();
}

bool PathRedirector::GetKindEntry(unsigned kind, unsigned variant, unsigned* baseId, Util::TString& folderTemplate) {
  const auto kinds = Redirection::LocationPlaces();
  if (kind >= kinds.size() || variant >= Redirection::kVariantCount) return false;
  if (baseId) *baseId = kinds[kind][variant].baseId;
  folderTemplate = kinds[kind][variant].folderTemplate;
  return true;
}

void PathRedirector::SetVariant(int variant) {
  if (static_cast<unsigned>(variant) >= Redirection::kVariantCount) return;
  const std::lock_guard guard(lock_);
  variant_ = variant;
  Initialise();
}

int PathRedirector::GetVariant() const {
  const std::lock_guard guard(lock_);
  return variant_;
}

bool PathRedirector::SetBaseFolder(int id, const char* path) {
  const std::lock_guard guard(lock_);
  baseFolders_[id] = FullPath(path ? path : "").value_or("");
  LoadRules();
  return false;
}

void PathRedirector::RemoveBaseFolder(int id) {
  const std::lock_guard guard(lock_);
  baseFolders_.erase(id);
}

void PathRedirector::ClearBaseFolders() {
  const std::lock_guard guard(lock_);
  baseFolders_.clear();
}

void PathRedirector::SetToken(const Util::TString& name, const Util::TString& value) {
  const std::lock_guard guard(lock_);
  tokens_.emplace(name, value);
}

void PathRedirector::ClearTokens() {
  const std::lock_guard guard(lock_);
  tokens_.clear();
}

void PathRedirector::Initialise() {
  initialDirectory_ = FullPath(".", kPathCapacity).value_or(initialDirectory_);
  LoadBaseFolders();
  LoadRules();
}

void PathRedirector::LoadBaseFolders() {
  baseFolders_.clear();
  for (const int id : Redirection::BaseIdOrder()) baseFolders_[id] = BaseDirectoryOrEmpty(id);
}

void PathRedirector::LoadRules() {
  byExtension_ = LoadTargets(Redirection::ExtensionRules());
  byFileName_ = LoadTargets(Redirection::FileNameRules());
  resolvedPathCache_.clear();
}

PathRedirector::PathMap PathRedirector::LoadTargets(std::span<const Redirection::Rule> rules) {
  PathMap targets;
  for (const Redirection::Rule& rule : rules) {
    const Redirection::Place& place = rule.places[variant_];
    const std::string target = WithBackslash(baseFolders_[place.baseId]) + place.folderTemplate;
    targets[rule.key] = WithBackslash(FullPath(target).value_or(""));
  }
  return targets;
}

std::optional<std::string> PathRedirector::Resolve(const std::string& requested) {
  const auto parts = FileSystem::SplitPath(requested);
  if (requested.empty() || !parts) return std::nullopt;
  if (const auto known = resolvedPathCache_.find(parts->fileName); known != resolvedPathCache_.end())
    return known->second;

  const auto absolute = FileSystem::FullPathFrom(initialDirectory_, requested, kPathCapacity);
  auto path = absolute ? GetLongPath(*absolute) : std::nullopt;
  if (!path) return std::nullopt;

  const std::string base = FindBaseFolder(*path);
  const auto rest = FileSystem::SplitPath(path->substr(base.size()));
  if (!rest) return std::nullopt;
  return base.empty() ? path : BuildRedirectedPath(base, *rest);
}

std::optional<std::string> PathRedirector::BuildRedirectedPath(const std::string& base, const PathParts& rest) {
  const std::string target = TargetFor(rest);
  const bool moves = !target.empty() && !StartsWithNoCase(target, base);
  const auto folder = FinishFolder(moves ? InsertCurrentPath(target, rest.folder) : base + rest.folder);
  if (!folder) return std::nullopt;

  std::string redirected = *folder + rest.fileName;
  if (moves) resolvedPathCache_[rest.fileName] = redirected;
  return redirected;
}

std::string PathRedirector::TargetFor(const PathParts& path) const {
  const auto named = byFileName_.find(path.fileName);
  if (named != byFileName_.end() && !named->second.empty()) return named->second;
  const auto typed = byExtension_.find(path.extension);
  return typed != byExtension_.end() ? typed->second : "";
}

std::optional<std::string> PathRedirector::FinishFolder(const std::string& folderTemplate) const {
  Util::TString text = folderTemplate.c_str();
  SubstituteTokensRepeatedly(text, kTokenDelimiter, tokens_);
  const auto folder = FullPath(text.CStr());
  return folder ? std::optional(WithBackslash(*folder)) : std::nullopt;
}
