// The documents of the XML stores. Texts are ANSI, and a failure is reported in `result`, never thrown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com_error.h"
#include "platform/xml.h"

// Both load the text or, without one, the file.
Platform::XmlDocument CreateXMLDocument(const char* fileName, const char* text, HRESULT& result);
[[nodiscard]] bool LoadXMLDocument(const Platform::XmlDocument& document, const char* fileName, const char* text,
                                   HRESULT& result);

// Without a file name, saves to where the document was loaded from.
[[nodiscard]] bool SaveXMLDocument(const Platform::XmlDocument& document, HRESULT& result, const char* fileName);

Platform::XmlNode SelectXMLNode(const Platform::XmlDocument& document, const char* xpath, HRESULT& result);
std::vector<Platform::XmlNode> SelectXMLNodes(const Platform::XmlDocument& document, const char* xpath,
                                              HRESULT& result);
bool XMLNodeExists(const Platform::XmlDocument& document, const char* xpath, HRESULT& result);
size_t CountXMLChildNodes(const Platform::XmlDocument& document, const char* xpath, HRESULT& result);
// At most 2,048 bytes.
std::optional<std::string> GetXMLNodeText(const Platform::XmlDocument& document, const char* xpath, HRESULT& result);

// A node's typed value when that is a text and not empty. Throws ComError.
std::optional<std::string> TypedTextOf(IXMLDOMNode& node);

// What a node or reader/writer remembers of its last MSXML failure.
class XmlFailureRecord {
 public:
  const std::string& ErrorText() const { return message_; }
  HRESULT Result() const { return result_; }

 protected:
  void SetComError(const Platform::ComError& error);
  void SetErrorText(const std::string& text);
  // Takes the reason of the document's last parse error.
  void SetErrorText(IXMLDOMDocument2& document);
  void SetResult(HRESULT result) { result_ = result; }

 private:
  std::string message_;
  HRESULT result_ = S_OK;
};
