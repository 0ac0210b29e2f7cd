#include "productdata/xml/xml_path.h"

#include <cstdlib>

#include "platform/text.h"
#include "platform/xml_text.h"

using Platform::ToAnsi;
using Platform::ToWide;

std::string_view GetStoreXMLElement(StoreType store) {
  switch (store) {
    case StoreType::Product:
    case StoreType::ConfigProduct:
    case StoreType::UserConfigProduct:
      return kProductTag;
    case StoreType::Registration:
      return kRegistrationTag;
    case StoreType::Common:
    case StoreType::ConfigCommon:
    case StoreType::UserConfigCommon:
      return kCommonTag;
    default:
      return {};
  }
}

const wchar_t* KeyAttributeOf(std::string_view tag) {
  if (tag == kVersionTag) return L"number";
  return tag == kFlavorTag ? L"name" : nullptr;
}

bool IsVersionNumberText(const std::string& text) {
  constexpr long kFirst = 6;
  constexpr long kLast = 32;
  const long version = std::strtol(text.c_str(), nullptr, 10);
  return text.find_first_not_of("0123456789.") == text.npos && version >= kFirst && version <= kLast;
}

bool XmlStep::IsValid() const {
  return Platform::IsXmlName(ToWide(tag)) && (!key || Platform::IsXmlText(ToWide(*key)));
}

std::string XmlStep::XPath() const {
  if (!key) return '/' + tag;
  // Callers see these expressions as node names, and expect double quotes in them.
  const std::string literal =
      key->find('"') == key->npos ? '"' + *key + '"' : ToAnsi(Platform::XPathLiteral(ToWide(*key)));
  return '/' + tag + "[@" + ToAnsi(KeyAttributeOf(tag)) + '=' + literal + ']';
}

std::string BuildPrefixPath(std::span<const XmlStep> steps) {
  std::string path = "/";
  for (const XmlStep& step : steps) path += step.XPath();
  return path;
}
