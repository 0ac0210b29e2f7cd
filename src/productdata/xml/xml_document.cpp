/*
 * Wraps MSXML calls so that callers get a value, or an empty one with an HRESULT, instead of a
 * ComError. The document functions run their work through Attempt, and the existence, count and
 * text queries build on SelectXMLNode. TypedTextOf is the exception and lets the error through to
 * its caller. XmlFailureRecord keeps a message and a code for later.
 */
#include "productdata/xml/xml_document.h"

#include "platform/com_types.h"
#include "platform/text.h"

using Platform::Bstr;
using Platform::ThrowIfFailed;
using Platform::ToWide;
using Platform::Variant;
using Platform::XmlDocument;
using Platform::XmlNode;

namespace {

constexpr size_t kMaxNodeTextLength = 2048;
constexpr size_t kMaxMessageLength = 1024;

// Gives the operation's answer, or an empty one with the failure in `result`.
template <class Operation>
auto Attempt(bool hasArguments, HRESULT& result, Operation operation) -> decltype(operation()) {
  // Set before the operation runs, so that the operation can still put its own failure here
  // without throwing. Missing arguments give E_FAIL and the operation is not run. Exceptions other
  // than ComError pass through.
  result = hasArguments ? S_OK : E_FAIL;
  try {
    if (hasArguments) return operation();
  } catch (const Platform::ComError& error) {
    result = error.Code();
  }
  return {};
}

}  // namespace

XmlDocument CreateXMLDocument(const char* fileName, const char* text, HRESULT& result) {
  return Attempt(fileName || text, result, [&] {
    XmlDocument document = Platform::CreateXmlDocument();
    Variant enabled;
    VARIANT* value = enabled.Put();
    V_VT(value) = VT_I2;
    V_I2(value) = VARIANT_TRUE;
    // Done before the load, because the property chooses the parser that will read the text.
    ThrowIfFailed(document->setProperty(Bstr(L"NewParser").Get(), enabled.Get()));
    // The inner call writes to the same `result`, and the outer Attempt leaves it alone after a
    // normal return, so the load's failure code reaches the caller.
    return LoadXMLDocument(document, fileName, text, result) ? document : nullptr;
  });
}

bool LoadXMLDocument(const XmlDocument& document, const char* fileName, const char* text, HRESULT& result) {
  return Attempt(document && (fileName || text), result, [&] {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // `text` wins when both sources are given.
    ThrowIfFailed(text ? document->loadXML(Bstr(text).Get(), &loaded)
                       : document->load(Variant(ToWide(fileName)).Get(), &loaded));
    // Malformed XML makes the load return S_FALSE, which is no failure to ThrowIfFailed, so the
    // flag has to be checked as well.
    if (loaded != VARIANT_TRUE) result = E_FAIL;
    return loaded == VARIANT_TRUE;
  });
}

bool SaveXMLDocument(const XmlDocument& document, HRESULT& result, const char* fileName) {
  return Attempt(bool(document), result, [&] {
    Bstr url;
    // Without a file name the document goes back to where it was loaded from, so one built from
    // text needs a name.
    if (!fileName) ThrowIfFailed(document->get_url(url.Put()));
    ThrowIfFailed(document->save(Variant(fileName ? ToWide(fileName) : url.View()).Get()));
    return true;
  });
}

XmlNode SelectXMLNode(const XmlDocument& document, const char* xpath, HRESULT& result) {
  return Attempt(document && xpath, result, [&] { return Platform::SelectXmlNode(*document, ToWide(xpath)); });
}

std::vector<XmlNode> SelectXMLNodes(const XmlDocument& document, const char* xpath, HRESULT& result) {
  return Attempt(document && xpath, result, [&] { return Platform::SelectXmlNodes(*document, ToWide(xpath)); });
}

bool XMLNodeExists(const XmlDocument& document, const char* xpath, HRESULT& result) {
  return bool(SelectXMLNode(document, xpath, result));
}

size_t CountXMLChildNodes(const XmlDocument& document, const char* xpath, HRESULT& result) {
  const XmlNode node = SelectXMLNode(document, xpath, result);
  // Counts the children of the selected node, not the matches of the path. A null node must skip
  // this second Attempt, which would reset `result` to S_OK and hide why the selection failed.
  return node ? Attempt(true, result, [&] { return Platform::XmlChildren(*node).size(); }) : 0;
}

std::optional<std::string> GetXMLNodeText(const XmlDocument& document, const char* xpath, HRESULT& result) {
  const XmlNode node = SelectXMLNode(document, xpath, result);
  const auto text = node ? Attempt(true, result, [&] { return TypedTextOf(*node); }) : std::nullopt;
  // Longer text is cut without any sign in `result`: 3000 characters come back as the first 2048.
  return text ? text->substr(0, kMaxNodeTextLength) : text;
}

std::optional<std::string> TypedTextOf(IXMLDOMNode& node) {
  Variant value;
  ThrowIfFailed(node.get_nodeTypedValue(value.Put()), &node);
  // A typed value that is not a string counts as no text, and so does an empty string, so callers
  // cannot tell an empty node from either.
  const std::wstring text = value.Type() == VT_BSTR ? value.ToText() : L"";
  return text.empty() ? std::nullopt : std::optional(Platform::ToAnsi(text));
}

void XmlFailureRecord::SetComError(const Platform::ComError& error) {
  SetErrorText(error.Message());
  result_ = error.Code();
}

void XmlFailureRecord::SetErrorText(const std::string& text) { message_ = text.substr(0, kMaxMessageLength); }

// Changes the message only; `result_` keeps the code from an earlier SetComError.
void XmlFailureRecord::SetErrorText(IXMLDOMDocument2& document) {
  Platform::ComPtr<IXMLDOMParseError> error;
  Bstr reason;
  if (document.get_parseError(error.Put()) == S_OK) error->get_reason(reason.Put());
  SetErrorText(reason.ToAnsi());
}
