// The MSXML 6 DOM. A failing MSXML call throws ComError; what is merely absent comes back null or empty.
#pragma once

#include "platform/windows.h"

#include <msxml2.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com_ptr.h"

// The toolchain declares these interfaces without their ids.
__CRT_UUID_DECL(IXMLDOMNode, 0x2933bf80, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMNodeList, 0x2933bf82, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMNamedNodeMap, 0x2933bf83, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMElement, 0x2933bf86, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933bf95, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)

namespace Platform {

using XmlDocument = ComPtr<IXMLDOMDocument2>;
using XmlElement = ComPtr<IXMLDOMElement>;
using XmlNode = ComPtr<IXMLDOMNode>;

// An empty document that loads synchronously, selects with XPath, and neither validates nor fetches anything.
XmlDocument CreateXmlDocument();

// False when the text does not parse.
[[nodiscard]] bool LoadXmlText(IXMLDOMDocument2& document, std::wstring_view text);

XmlNode SelectXmlNode(IXMLDOMNode& context, std::wstring_view xpath);
std::vector<XmlNode> SelectXmlNodes(IXMLDOMNode& context, std::wstring_view xpath);
std::vector<XmlNode> XmlChildren(IXMLDOMNode& parent);

std::wstring XmlNodeName(IXMLDOMNode& node);
std::optional<std::wstring> XmlAttribute(IXMLDOMNode& element, std::wstring_view name);

}  // namespace Platform
