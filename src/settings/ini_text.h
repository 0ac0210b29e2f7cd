// An INI file read once, for a caller that would otherwise ask the system's profile calls for every key apart: each
// such call finds and reads the file again, which makes copying a large file take minutes. The answers are the ones
// those calls give for the same file, quirks included:
//   - lines end at CR or LF; blanks (space, TAB to CR, and ^Z) around a line, a name and a value do not count, and
//     empty lines are skipped;
//   - "[" starts a section, whose name runs to the line's last "]"; a line without one is a key;
//   - a key's name runs to its first "="; a key without "=" has no value, and neither it nor a ";" comment is listed;
//   - names match without regard to the case of a to z, and only the first section and the first key of a name are
//     ever searched;
//   - a value inside a pair of matching quotes loses them;
//   - the text is ANSI unless it starts with the byte-order mark of UTF-8 or UTF-16.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "settings/key_value_map.h"

namespace Varnik::Utilities {

class IniText {
 public:
  // The file that the profile calls would read for this path: a name without a folder lies in the Windows folder.
  // Nothing when the file cannot be read.
  static std::optional<IniText> Read(const std::string& path);

  // The text as the file's bytes decode.
  explicit IniText(std::wstring_view text);

  // What GetPrivateProfileString gives, as ANSI text without its closing nulls, for no section, for no key, and for a
  // section and key. A list of names ends before the first empty one, as a walk through a list of texts would.
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(const std::string& section) const;
  std::string Value(const std::string& section, const std::string& key) const;

 private:
  struct Key {
    std::wstring name;
    std::optional<std::wstring> value;
  };
  struct Section {
    std::wstring name;
    std::vector<Key> keys;
    // The first key of each name, by its name as names are matched.
    std::unordered_map<std::wstring, size_t> firstKeys;
  };

  void AddLine(std::wstring_view line);
  // The first section whose name matches, or null.
  const Section* Find(std::wstring_view name) const;

  // The first holds the keys above any section, and has no name.
  std::vector<Section> sections_;
  // The first section of each name, likewise.
  std::unordered_map<std::wstring, size_t> firstSections_;
};

// A new file that reads as writing the entries into it one by one with WritePrivateProfileString would leave it: names
// and values without the blanks around them, and a later value of a key in place of an earlier one. Keys whose section
// name is blank come first, under no section.
std::string ComposeIniFile(std::span<const IniEntry> entries);

}  // namespace Varnik::Utilities
