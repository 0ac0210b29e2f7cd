// An XML document as plain data. An MSXML document could not be kept between calls: it belongs to one apartment, and
// the client may end that at any time. So MSXML only parses, and what it found is copied here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Varnik::Utilities {

struct XmlTree {
  enum class Kind { Document, Element, Text, CData, Comment, Instruction };

  struct Attribute {
    std::wstring name;
    std::wstring value;
  };

  Kind kind = Kind::Element;
  // The tag of an element, or the target of an instruction.
  std::wstring name = {};
  // The content of a node that can have no children.
  std::wstring text = {};
  std::vector<Attribute> attributes = {};
  std::vector<XmlTree> children = {};
};

// The document without its declaration and indentation; nothing when the text does not parse or has a DTD. Works on
// any thread, with or without COM. Throws Platform::ComError when MSXML fails.
std::optional<XmlTree> ParseXmlTree(std::wstring_view text);

// The declaration, then one element per line, indented with tabs. Text is never changed for the sake of the layout.
std::wstring PrettyPrint(const XmlTree& document);

// The attribute's value, or null.
const std::wstring* FindAttribute(const XmlTree& element, std::wstring_view name);

// All the text in and below an element, its blanks included.
std::wstring TextOf(const XmlTree& element);

// Appends an element to the parent's children. References to its other children become invalid.
XmlTree& AppendChildElement(XmlTree& parent, std::wstring_view tag, std::vector<XmlTree::Attribute> attributes = {});

}  // namespace Varnik::Utilities
