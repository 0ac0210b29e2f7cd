// Moves the host's data, settings and log files out of the folders where callers look for them.
//
// A path is redirected when it lies under a base folder, a rule names its file name or extension, and that rule's
// target lies outside the base folder. Once a file name has been redirected, every later path with that name, in any
// folder, leads to the same file. Other paths come back in their absolute, long form; an empty or over-long path
// comes back as given.
//
// Any thread may call. Nothing here publishes an event, so the diagnostics engine can ask for its own folders.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "fileaccess/path_text.h"
#include "fileaccess/redirection_tables.h"
#include "fileaccess/token_substitution.h"
#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/tstring.h"

class PathRedirector {
 public:
  // The first call loads the tables and notes the current directory; relative paths are taken against that one.
  static PathRedirector& Instance();

  // The path to use in place of `requested`, which is the same text while redirection is off. The thread's last-error
  // code is kept. The bool is always false.
  static Util::TString Redirect(const Util::TString& requested);
  static bool Redirect(Util::TString& redirected, const Util::TString& requested);
  static Util::TString GetRedirectedPath(const Util::TString& path, const char* sourceFile, int line);

  // Redirection starts off. Returns the previous setting.
  int SetEnabled(bool on);
  int IsEnabled() const;

  // The absolute folder of a LocationKind, ending in a backslash; empty for an unknown kind.
  Util::TString GetLocationDirectory(unsigned kind) const;
  static bool GetKindEntry(unsigned kind, unsigned variant, unsigned* baseId, Util::TString& folderTemplate);

  // Chooses the first (0) or second (1) place of every rule and loads everything anew. Other values are ignored.
  void SetVariant(int variant);
  int GetVariant() const;

  // The folders below which the rules' targets lie. Only SetBaseFolder, which always returns false, reloads the rules.
  // Every reload forgets the file names that have been redirected.
  bool SetBaseFolder(int id, const char* path);
  void RemoveBaseFolder(int id);
  void ClearBaseFolders();

  // A name that already has a value keeps it.
  void SetToken(const Util::TString& name, const Util::TString& value);
  void ClearTokens();

 private:
  friend class Platform::Immortal<PathRedirector>;
  using PathMap = std::map<std::string, std::string, Platform::LessNoCase>;

  PathRedirector();

  // All of these need the lock held.
  void Initialise();
  void LoadBaseFolders();
  void LoadRules();
  PathMap LoadTargets(std::span<const Redirection::Rule> rules);
  std::optional<std::string> Resolve(const std::string& requested);
  std::optional<std::string> BuildRedirectedPath(const std::string& base, const FileSystem::PathParts& rest);
  std::string TargetFor(const FileSystem::PathParts& path) const;
  std::optional<std::string> FinishFolder(const std::string& folderTemplate) const;

  // Recursive, because a failed allocation is published, and publishing asks for a location folder.
  mutable std::recursive_mutex lock_;
  bool enabled_ = false;
  int variant_ = 0;
  std::string initialDirectory_;
  std::map<int, std::string> baseFolders_;
  PathMap byExtension_;  // targets are absolute and may still hold tokens
  PathMap byFileName_;
  PathMap resolvedPathCache_;  // by file name
  TokenMap tokens_;
};
