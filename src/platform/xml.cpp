#include "platform/xml.h"

#include "platform/com_error.h"
#include "platform/com_types.h"

namespace Platform {
namespace {

// The toolchain's headers stop at MSXML 3.
constexpr CLSID kDomDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

std::vector<XmlNode> NodesOf(const ComPtr<IXMLDOMNodeList>& list) {
  std::vector<XmlNode> nodes;
  while (list) {
    XmlNode node;
    ThrowIfFailed(list->nextNode(node.Put()), list.Get());
    if (!node) break;
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace

XmlDocument CreateXmlDocument() {
  XmlDocument document;
  ThrowIfFailed(CreateInstance(kDomDocument60, document));
  ThrowIfFailed(document->put_async(VARIANT_FALSE));
  ThrowIfFailed(document->put_validateOnParse(VARIANT_FALSE));
  ThrowIfFailed(document->put_resolveExternals(VARIANT_FALSE));
  ThrowIfFailed(document->setProperty(Bstr(L"SelectionLanguage").Get(), Variant(L"XPath").Get()));
  return document;
}

bool LoadXmlText(IXMLDOMDocument2& document, std::wstring_view text) {
  VARIANT_BOOL parsed = VARIANT_FALSE;
  ThrowIfFailed(document.loadXML(Bstr(text).Get(), &parsed), &document);
  return parsed == VARIANT_TRUE;
}

XmlNode SelectXmlNode(IXMLDOMNode& context, std::wstring_view xpath) {
  XmlNode node;
  ThrowIfFailed(context.selectSingleNode(Bstr(xpath).Get(), node.Put()), &context);
  return node;
}

std::vector<XmlNode> SelectXmlNodes(IXMLDOMNode& context, std::wstring_view xpath) {
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(context.selectNodes(Bstr(xpath).Get(), list.Put()), &context);
  return NodesOf(list);
}

std::vector<XmlNode> XmlChildren(IXMLDOMNode& parent) {
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(parent.get_childNodes(list.Put()), &parent);
  return NodesOf(list);
}

std::wstring XmlNodeName(IXMLDOMNode& node) {
  Bstr name;
  ThrowIfFailed(node.get_nodeName(name.Put()), &node);
  return std::wstring(name.View());
}

std::optional<std::wstring> XmlAttribute(IXMLDOMNode& element, std::wstring_view name) {
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  ThrowIfFailed(element.get_attributes(attributes.Put()), &element);
  XmlNode attribute;
  if (attributes) ThrowIfFailed(attributes->getNamedItem(Bstr(name).Get(), attribute.Put()), attributes.Get());
  if (!attribute) return std::nullopt;
  Variant value;
  ThrowIfFailed(attribute->get_nodeValue(value.Put()), attribute.Get());
  return value.ToText();
}

}  // namespace Platform
