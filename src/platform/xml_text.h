// Outside text on its way into an XML document or an XPath expression. MSXML accepts names and values that it cannot
// read back, so check them first.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Whether a document can hold the text as a value: no control character but tab and the line ends, no half of a
// surrogate pair, neither U+FFFE nor U+FFFF.
bool IsXmlText(std::wstring_view text);

// Whether the text can name an element or attribute, and so stand as one step of a path. Colons are refused.
bool IsXmlName(std::wstring_view name);

// The XPath expression whose value is exactly this text, whatever quotes it holds.
std::wstring XPathLiteral(std::wstring_view text);

// A document's markup in the ANSI code page. A character that the code page lacks becomes a character reference; a
// plain conversion would lose it, or turn it into a look-alike such as '<'.
std::string XmlToAnsi(std::wstring_view markup);

}  // namespace Platform
