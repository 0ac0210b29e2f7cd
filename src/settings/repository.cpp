#include "settings/repository.h"

#include <algorithm>
#include <unordered_map>

#include "platform/text.h"
#include "platform/xml_text.h"

namespace Varnik::Utilities {
namespace {

using Platform::ToAnsi;
using Platform::ToWide;

constexpr char kEmptyRepository[] =
    R"(<?xml version="1.0" encoding="UTF-16" ?><KeyValueRepository></KeyValueRepository>)";
constexpr std::wstring_view kIniFile = L"IniFile";
constexpr std::wstring_view kSection = L"Section";
constexpr std::wstring_view kKey = L"Key";
constexpr std::wstring_view kValue = L"Value";
constexpr wchar_t kName[] = L"name";

const std::wstring* NameOf(const XmlTree& element) { return FindAttribute(element, kName); }

// Matches the elements of a tag, or those among them with a certain name.
struct Step {
  explicit Step(std::wstring_view tag) : tag(tag) {}
  Step(std::wstring_view tag, const std::string& name) : tag(tag), name(ToWide(name)) {}

  bool operator()(const XmlTree& node) const {
    if (node.kind != XmlTree::Kind::Element || node.name != tag) return false;
    const std::wstring* nodeName = NameOf(node);
    return !name || (nodeName && *nodeName == *name);
  }

  std::wstring_view tag;
  std::optional<std::wstring> name;
};

std::vector<XmlTree*> SelectChildren(const std::vector<XmlTree*>& parents, const Step& matches) {
  std::vector<XmlTree*> found;
  for (XmlTree* parent : parents) {
    for (XmlTree& child : parent->children) {
      if (matches(child)) found.push_back(&child);
    }
  }
  return found;
}

bool RemoveChildren(const std::vector<XmlTree*>& parents, const Step& matches) {
  size_t removed = 0;
  for (XmlTree* parent : parents) removed += std::erase_if(parent->children, matches);
  return removed > 0;
}

// Empty names are left out, since one would end the caller's list early.
std::vector<std::string> CollectNameAttributes(const std::vector<XmlTree*>& elements) {
  std::vector<std::string> names;
  for (const XmlTree* element : elements) {
    if (const std::wstring* name = NameOf(*element); name && !name->empty()) names.push_back(ToAnsi(*name));
  }
  return names;
}

XmlTree& AppendNamed(XmlTree& parent, std::wstring_view tag, const std::string& name) {
  return AppendChildElement(parent, tag, {{kName, ToWide(name)}});
}

bool CanHold(std::initializer_list<const std::string*> texts) {
  return std::ranges::all_of(
      texts, [](const std::string* text) { return Platform::IsAnsiText(*text) && Platform::IsXmlText(ToWide(*text)); });
}

// For an element being built, which has no layout blanks to drop, so it need not be searched for them.
XmlTree& AppendNew(XmlTree& parent, std::wstring_view tag, const std::string* name = nullptr) {
  parent.children.push_back({.name = std::wstring(tag)});
  if (name) parent.children.back().attributes = {{kName, ToWide(*name)}};
  return parent.children.back();
}

void SetText(XmlTree& element, const std::string& text) {
  element.children = {{.kind = XmlTree::Kind::Text, .text = ToWide(text)}};
}

}  // namespace

std::optional<Repository> Repository::ParseRepository(const std::string& bytes) {
  // The text ends at the first null, so a file that really is UTF-16 does not parse.
  std::optional<XmlTree> document = ParseXmlTree(ToWide(bytes.empty() ? kEmptyRepository : bytes.c_str()));
  if (!document) return std::nullopt;
  return Repository(std::move(*document));
}

std::string Repository::ToBytes() const { return Platform::XmlToAnsi(PrettyPrint(document_)); }

bool Repository::HasFile(const std::string& file) { return !SelectIniFileNode(file).empty(); }

std::vector<std::string> Repository::GetSectionNames(const std::string& file) {
  return CollectNameAttributes(SelectChildren(SelectIniFileNode(file), Step(kSection)));
}

std::vector<std::string> Repository::GetKeyNames(const std::string& file, const std::string& section) {
  return CollectNameAttributes(SelectChildren(SelectSectionNode(file, section), Step(kKey)));
}

std::optional<std::string> Repository::GetValue(const std::string& file, const std::string& section,
                                                const std::string& key) {
  const Elements values = SelectValueNode(file, section, key);
  if (values.empty()) return std::nullopt;
  return ToAnsi(TextOf(*values.front()));
}

bool Repository::SetValue(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value) {
  if (!CanHold({&file, &section, &key, &value})) return false;
  const Elements values = SelectValueNode(file, section, key);
  SetText(values.empty() ? CreateValueNode(file, section, key) : *values.front(), value);
  return true;
}

// Built aside and added once: a child added to an element moves the others, so the indexes keep positions.
size_t Repository::AddIniFile(const std::string& file, std::span<const IniEntry> entries) {
  XmlTree iniFile;
  std::unordered_map<std::wstring, size_t> sections;
  std::vector<std::unordered_map<std::wstring, size_t>> keysOfSections;
  size_t refused = 0;
  for (const IniEntry& entry : entries) {
    if (!CanHold({&file, &entry.section, &entry.key, &entry.value})) {
      ++refused;
      continue;
    }
    const auto [section, newSection] = sections.emplace(ToWide(entry.section), iniFile.children.size());
    if (newSection) {
      AppendNew(iniFile, kSection, &entry.section);
      keysOfSections.emplace_back();
    }
    XmlTree& sectionElement = iniFile.children[section->second];
    auto& keys = keysOfSections[section->second];
    const auto [key, newKey] = keys.emplace(ToWide(entry.key), sectionElement.children.size());
    if (newKey) AppendNew(AppendNew(sectionElement, kKey, &entry.key), kValue);
    SetText(sectionElement.children[key->second].children.front(), entry.value);
  }
  if (!sections.empty()) CreateIniFileNode(file).children = std::move(iniFile.children);
  return refused;
}

bool Repository::RemoveSection(const std::string& file, const std::string& section) {
  return RemoveChildren(SelectIniFileNode(file), Step(kSection, section));
}

bool Repository::RemoveKey(const std::string& file, const std::string& section, const std::string& key) {
  return RemoveChildren(SelectSectionNode(file, section), Step(kKey, key));
}

// A document that parsed has exactly one element.
XmlTree& Repository::Root() { return *std::ranges::find(document_.children, XmlTree::Kind::Element, &XmlTree::kind); }

Repository::Elements Repository::SelectIniFileNode(const std::string& file) {
  return SelectChildren({&Root()}, Step(kIniFile, file));
}

Repository::Elements Repository::SelectSectionNode(const std::string& file, const std::string& section) {
  return SelectChildren(SelectIniFileNode(file), Step(kSection, section));
}

Repository::Elements Repository::SelectKeyNode(const std::string& file, const std::string& section,
                                               const std::string& key) {
  return SelectChildren(SelectSectionNode(file, section), Step(kKey, key));
}

Repository::Elements Repository::SelectValueNode(const std::string& file, const std::string& section,
                                                 const std::string& key) {
  return SelectChildren(SelectKeyNode(file, section, key), Step(kValue));
}

XmlTree& Repository::CreateIniFileNode(const std::string& file) { return AppendNamed(Root(), kIniFile, file); }

XmlTree& Repository::CreateSectionNode(const std::string& file, const std::string& section) {
  const Elements parents = SelectIniFileNode(file);
  return AppendNamed(parents.empty() ? CreateIniFileNode(file) : *parents.front(), kSection, section);
}

XmlTree& Repository::CreateKeyNode(const std::string& file, const std::string& section, const std::string& key) {
  const Elements parents = SelectSectionNode(file, section);
  return AppendNamed(parents.empty() ? CreateSectionNode(file, section) : *parents.front(), kKey, key);
}

XmlTree& Repository::CreateValueNode(const std::string& file, const std::string& section, const std::string& key) {
  const Elements parents = SelectKeyNode(file, section, key);
  return AppendChildElement(parents.empty() ? CreateKeyNode(file, section, key) : *parents.front(), kValue);
}

}  // namespace Varnik::Utilities
