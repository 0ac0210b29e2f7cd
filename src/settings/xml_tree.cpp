#include "settings/xml_tree.h"

#include <algorithm>

#include "platform/com_apartment.h"
#include "platform/com_error.h"
#include "platform/com_types.h"
#include "platform/xml.h"

namespace Varnik::Utilities {
namespace {

using Kind = XmlTree::Kind;
using Platform::ThrowIfFailed;

bool IsElement(const XmlTree& node) { return node.kind == Kind::Element; }
bool IsText(const XmlTree& node) { return node.kind == Kind::Text || node.kind == Kind::CData; }
bool IsBlank(const XmlTree& node) {
  return node.kind == Kind::Text && node.text.find_first_not_of(L" \t\r\n") == node.text.npos;
}
bool IsDeclaration(const XmlTree& node) { return node.kind == Kind::Instruction && node.name == L"xml"; }

bool PreservesBlanks(const XmlTree& node) {
  const std::wstring* space = FindAttribute(node, L"xml:space");
  return space && *space == L"preserve";
}

// Whether the blanks between the node's children are layout rather than content.
bool HoldsOnlyMarkup(const XmlTree& node) {
  return !PreservesBlanks(node) && std::ranges::any_of(node.children, IsElement) &&
         std::ranges::none_of(node.children, [](const XmlTree& child) { return IsText(child) && !IsBlank(child); });
}

// Stops where text begins: below that, even a blank between two elements is content.
void DropIndentation(XmlTree& node) {
  if (!HoldsOnlyMarkup(node)) return;
  std::erase_if(node.children, IsBlank);
  for (XmlTree& child : node.children) DropIndentation(child);
}

// ---- Copying from MSXML

std::optional<Kind> KindOf(IXMLDOMNode& node) {
  constexpr std::pair<DOMNodeType, Kind> kKinds[] = {
      {NODE_DOCUMENT, Kind::Document}, {NODE_ELEMENT, Kind::Element},
      {NODE_TEXT, Kind::Text},         {NODE_CDATA_SECTION, Kind::CData},
      {NODE_COMMENT, Kind::Comment},   {NODE_PROCESSING_INSTRUCTION, Kind::Instruction},
  };
  DOMNodeType type = NODE_INVALID;
  ThrowIfFailed(node.get_nodeType(&type));
  for (const auto& [domType, kind] : kKinds) {
    if (domType == type) return kind;
  }
  return std::nullopt;
}

std::wstring ValueOf(IXMLDOMNode& node) {
  Platform::Variant value;
  ThrowIfFailed(node.get_nodeValue(value.Put()));
  return value.ToText();
}

std::vector<XmlTree::Attribute> AttributesOf(IXMLDOMNode& element) {
  Platform::ComPtr<IXMLDOMNamedNodeMap> map;
  ThrowIfFailed(element.get_attributes(map.Put()));
  LONG count = 0;
  if (map) ThrowIfFailed(map->get_length(&count));
  std::vector<XmlTree::Attribute> attributes;
  for (LONG index = 0; index < count; ++index) {
    Platform::XmlNode attribute;
    ThrowIfFailed(map->get_item(index, attribute.Put()));
    if (attribute) attributes.push_back({Platform::XmlNodeName(*attribute), ValueOf(*attribute)});
  }
  return attributes;
}

// The recursion is bounded: MSXML 6 refuses more than 256 levels.
std::optional<XmlTree> Copy(IXMLDOMNode& source) {
  const std::optional<Kind> kind = KindOf(source);
  if (!kind) return std::nullopt;
  XmlTree node{*kind};
  if (kind == Kind::Element || kind == Kind::Instruction) node.name = Platform::XmlNodeName(source);
  if (kind == Kind::Element) {
    node.attributes = AttributesOf(source);
  } else if (kind != Kind::Document) {
    node.text = ValueOf(source);
    return node;
  }
  for (const Platform::XmlNode& sourceChild : Platform::XmlChildren(source)) {
    std::optional<XmlTree> child = Copy(*sourceChild);
    if (!child) return std::nullopt;
    if (!IsDeclaration(*child)) node.children.push_back(std::move(*child));
  }
  return node;
}

// ---- Writing

class PrettyPrintWriter {
 public:
  std::wstring Write(const XmlTree& document) && {
    for (const XmlTree& node : document.children) WriteLine(node, 0);
    return std::move(out_);
  }

 private:
  static constexpr wchar_t kLineEnd[] = L"\r\n";
  // A parser would read a bare carriage return as a line feed, and in an attribute any of these controls as a blank.
  static constexpr std::wstring_view kEscapedInText = L"&<>\r";
  static constexpr std::wstring_view kEscapedInAttributes = L"&<>\"\t\r\n";

  void WriteLine(const XmlTree& node, size_t depth) {
    out_.append(depth, L'\t');
    if (HoldsOnlyMarkup(node)) {
      WriteStartTag(node, L">");
      out_ += kLineEnd;
      for (const XmlTree& child : node.children) WriteLine(child, depth + 1);
      out_.append(depth, L'\t');
      WriteEndTag(node);
    } else {
      WriteInline(node);
    }
    out_ += kLineEnd;
  }

  void WriteInline(const XmlTree& node) {
    if (node.kind == Kind::Text) {
      WriteEscaped(node.text, kEscapedInText);
    } else if (node.kind == Kind::CData) {
      WriteCData(node.text);
    } else if (node.kind == Kind::Comment) {
      out_ += L"<!--" + node.text + L"-->";
    } else if (node.kind == Kind::Instruction) {
      out_ += L"<?" + node.name + L' ' + node.text + L"?>";
    } else if (node.children.empty()) {
      WriteStartTag(node, L"/>");
    } else {
      WriteStartTag(node, L">");
      for (const XmlTree& child : node.children) WriteInline(child);
      WriteEndTag(node);
    }
  }

  // A parser may join neighbouring sections, and with them the halves of an end mark that they kept apart.
  void WriteCData(std::wstring_view text) {
    out_ += L"<![CDATA[";
    for (const wchar_t c : text) {
      if (c == L'>' && out_.ends_with(L"]]")) out_ += L"]]><![CDATA[";
      out_ += c;
    }
    out_ += L"]]>";
  }

  void WriteStartTag(const XmlTree& element, std::wstring_view close) {
    out_ += L'<' + element.name;
    for (const XmlTree::Attribute& attribute : element.attributes) {
      out_ += L' ' + attribute.name + L"=\"";
      WriteEscaped(attribute.value, kEscapedInAttributes);
      out_ += L'"';
    }
    out_ += close;
  }

  void WriteEndTag(const XmlTree& element) { out_ += L"</" + element.name + L'>'; }

  void WriteEscaped(std::wstring_view text, std::wstring_view escaped) {
    for (const wchar_t c : text) {
      if (escaped.find(c) == escaped.npos) {
        out_ += c;
      } else {
        out_ += ReferenceTo(c);
      }
    }
  }

  static std::wstring ReferenceTo(wchar_t c) {
    if (c == L'&') return L"&amp;";
    if (c == L'<') return L"&lt;";
    if (c == L'>') return L"&gt;";
    if (c == L'"') return L"&quot;";
    return L"&#" + std::to_wstring(c) + L';';
  }

  std::wstring out_ = std::wstring(LR"(<?xml version="1.0" encoding="UTF-16" standalone="yes"?>)") + kLineEnd;
};

}  // namespace

std::optional<XmlTree> ParseXmlTree(std::wstring_view text) {
  const Platform::ComApartment apartment;
  const Platform::XmlDocument document = Platform::CreateXmlDocument();
  ThrowIfFailed(document->put_preserveWhiteSpace(VARIANT_TRUE));
  if (!Platform::LoadXmlText(*document, text)) return std::nullopt;
  std::optional<XmlTree> tree = Copy(*document);
  if (tree) DropIndentation(*tree);
  return tree;
}

std::wstring PrettyPrint(const XmlTree& document) { return PrettyPrintWriter().Write(document); }

const std::wstring* FindAttribute(const XmlTree& element, std::wstring_view name) {
  const auto found = std::ranges::find(element.attributes, name, &XmlTree::Attribute::name);
  return found == element.attributes.end() ? nullptr : &found->value;
}

std::wstring TextOf(const XmlTree& element) {
  std::wstring text;
  for (const XmlTree& child : element.children) text += IsText(child) ? child.text : TextOf(child);
  return text;
}

XmlTree& AppendChildElement(XmlTree& parent, std::wstring_view tag, std::vector<XmlTree::Attribute> attributes) {
  parent.children.push_back({.name = std::wstring(tag), .attributes = std::move(attributes)});
  if (HoldsOnlyMarkup(parent)) std::erase_if(parent.children, IsBlank);
  return parent.children.back();
}

}  // namespace Varnik::Utilities
