// The content of a key-value repository file, which holds many INI files:
//
//   <?xml version="1.0" encoding="UTF-16" standalone="yes"?>
//   <KeyValueRepository>
//     <IniFile name="FWW.INI">
//       <Section name="SETUP">
//         <Key name="PATH">
//           <Value>C:\Books</Value>
//
// The bytes are in the ANSI code page, whatever the declaration says. Names are compared exactly. New elements go last,
// emptied ones stay, and whatever else the file holds is kept as it is.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/key_value_map.h"
#include "settings/xml_tree.h"

namespace Varnik::Utilities {

class Repository {
 public:
  // No bytes at all are an empty repository. Nothing when they do not parse; throws when MSXML fails.
  static std::optional<Repository> ParseRepository(const std::string& bytes);
  std::string ToBytes() const;

  bool HasFile(const std::string& file);
  std::vector<std::string> GetSectionNames(const std::string& file);
  std::vector<std::string> GetKeyNames(const std::string& file, const std::string& section);
  std::optional<std::string> GetValue(const std::string& file, const std::string& section, const std::string& key);

  // False, with nothing changed, for a name or value that is not ANSI text or that XML cannot hold.
  [[nodiscard]] bool SetValue(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value);

  // Adds an INI file that the repository does not hold, as setting each value in turn would, in time linear in the
  // entries. Gives how many were refused, as SetValue refuses them.
  size_t AddIniFile(const std::string& file, std::span<const IniEntry> entries);

  // Each tells whether there was something to remove.
  bool RemoveSection(const std::string& file, const std::string& section);
  bool RemoveKey(const std::string& file, const std::string& section, const std::string& key);

 private:
  // In document order. We never write a name twice under one parent, but a file edited by hand may.
  using Elements = std::vector<XmlTree*>;

  explicit Repository(XmlTree document) : document_(std::move(document)) {}

  XmlTree& Root();
  Elements SelectIniFileNode(const std::string& file);
  Elements SelectSectionNode(const std::string& file, const std::string& section);
  Elements SelectKeyNode(const std::string& file, const std::string& section, const std::string& key);
  Elements SelectValueNode(const std::string& file, const std::string& section, const std::string& key);

  // Each finds or creates the parent of its new element.
  XmlTree& CreateIniFileNode(const std::string& file);
  XmlTree& CreateSectionNode(const std::string& file, const std::string& section);
  XmlTree& CreateKeyNode(const std::string& file, const std::string& section, const std::string& key);
  XmlTree& CreateValueNode(const std::string& file, const std::string& section, const std::string& key);

  XmlTree document_;
};

}  // namespace Varnik::Utilities
