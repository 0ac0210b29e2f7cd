#include "settings/ini_text.h"

#include "platform/windows.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/text.h"

namespace Varnik::Utilities {
namespace {

using Platform::ToAnsi;
using Platform::ToWide;

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
constexpr std::string_view kUtf16Mark = "\xff\xfe";
constexpr std::string_view kUtf16BigEndianMark = "\xfe\xff";
constexpr wchar_t kEndOfFile = 0x1a;

std::wstring FromUtf16(std::string_view bytes, bool bigEndian) {
  std::wstring text(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  return text;
}

std::wstring Decode(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return ToWide(bytes.substr(kUtf8Mark.size()), CP_UTF8);
  if (bytes.starts_with(kUtf16Mark)) return FromUtf16(bytes.substr(kUtf16Mark.size()), false);
  if (bytes.starts_with(kUtf16BigEndianMark)) return FromUtf16(bytes.substr(kUtf16BigEndianMark.size()), true);
  return ToWide(bytes);
}

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == kEndOfFile; }

std::wstring_view TrimLeft(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::wstring_view TrimRight(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::wstring_view Trim(std::wstring_view text) { return TrimRight(TrimLeft(text)); }

// The profile calls keep names and values as C strings, so a null ends them.
std::wstring UpToNull(std::wstring_view text) { return std::wstring(text.substr(0, text.find(L'\0'))); }

// How the profile calls match names: only a to z have a case.
std::wstring Folded(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return folded;
}

std::wstring WithoutQuotes(const std::wstring& value) {
  const bool quoted =
      value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// A name without a separator, and without a drive, is looked for in the Windows folder.
std::wstring ProfilePath(const std::string& path) {
  const std::wstring wide = ToWide(path);
  const bool bare = wide.find_first_of(L"\\/") == std::wstring::npos && !(wide.size() >= 2 && wide[1] == L':');
  if (!bare) return wide;
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length < MAX_PATH ? length : 0) + L'\\' + wide;
}

}  // namespace

std::optional<IniText> IniText::Read(const std::string& path) {
  const std::optional<std::string> bytes = Platform::ReadWholeFile(ProfilePath(path));
  if (!bytes) return std::nullopt;
  return IniText(Decode(*bytes));
}

IniText::IniText(std::wstring_view text) {
  sections_.emplace_back();
  firstSections_.emplace(L"", 0);
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of(L"\r\n"), text.size());
    AddLine(Trim(text.substr(0, end)));
    text.remove_prefix(std::min(text.find_first_not_of(L"\r\n", end), text.size()));
  }
}

void IniText::AddLine(std::wstring_view line) {
  if (line.empty()) return;
  if (const size_t close = line.rfind(L']'); line.front() == L'[' && close != std::wstring_view::npos) {
    sections_.emplace_back().name = UpToNull(Trim(line.substr(1, close - 1)));
    firstSections_.emplace(Folded(sections_.back().name), sections_.size() - 1);
    return;
  }

  Key key;
  const size_t equals = line.find(L'=');
  const std::wstring_view name = equals == std::wstring_view::npos ? line : TrimRight(line.substr(0, equals));
  if (equals != std::wstring_view::npos) key.value = UpToNull(TrimLeft(line.substr(equals + 1)));
  key.name = UpToNull(name);

  Section& section = sections_.back();
  section.firstKeys.emplace(Folded(key.name), section.keys.size());
  section.keys.push_back(std::move(key));
}

const IniText::Section* IniText::Find(std::wstring_view name) const {
  const auto found = firstSections_.find(Folded(UpToNull(name)));
  return found == firstSections_.end() ? nullptr : &sections_[found->second];
}

std::vector<std::string> IniText::SectionNames() const {
  std::vector<std::string> names;
  for (size_t i = 1; i < sections_.size(); ++i) {
    if (!sections_[i].name.empty()) names.push_back(ToAnsi(sections_[i].name));
  }
  return names;
}

std::vector<std::string> IniText::KeyNames(const std::string& section) const {
  std::vector<std::string> names;
  const Section* found = Find(ToWide(section));
  if (!found) return names;
  for (const Key& key : found->keys) {
    if (!key.value || key.name.starts_with(L';')) continue;
    if (key.name.empty()) break;
    names.push_back(ToAnsi(key.name));
  }
  return names;
}

std::string IniText::Value(const std::string& section, const std::string& key) const {
  const Section* found = Find(Trim(ToWide(section)));
  if (!found) return {};
  const auto first = found->firstKeys.find(Folded(UpToNull(Trim(ToWide(key)))));
  if (first == found->firstKeys.end()) return {};
  const std::optional<std::wstring>& value = found->keys[first->second].value;
  return value ? ToAnsi(WithoutQuotes(*value)) : std::string();
}

std::string ComposeIniFile(std::span<const IniEntry> entries) {
  struct Written {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    std::unordered_map<std::wstring, size_t> keysByName;
  };
  std::vector<Written> sections(1);
  std::unordered_map<std::wstring, size_t> sectionsByName{{L"", 0}};
  for (const IniEntry& entry : entries) {
    const std::wstring sectionName(Trim(ToWide(entry.section)));
    const auto [section, newSection] = sectionsByName.emplace(Folded(sectionName), sections.size());
    if (newSection) sections.emplace_back().name = sectionName;
    Written& written = sections[section->second];

    const std::wstring keyName(Trim(ToWide(entry.key)));
    std::wstring value(Trim(ToWide(entry.value)));
    const auto [key, newKey] = written.keysByName.emplace(Folded(keyName), written.keys.size());
    if (newKey) {
      written.keys.emplace_back(keyName, std::move(value));
    } else {
      written.keys[key->second].second = std::move(value);
    }
  }

  std::wstring text;
  for (const Written& section : sections) {
    if (!section.name.empty()) text += L'[' + section.name + L"]\r\n";
    for (const auto& [name, value] : section.keys) text += name + L'=' + value + L"\r\n";
  }
  return ToAnsi(text);
}

}  // namespace Varnik::Utilities
