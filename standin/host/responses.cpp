#include "standin/host/responses.h"

#include "platform/com_error.h"
#include "platform/xml.h"
#include "standin/host/errors.h"

namespace StandIn {
namespace {

constexpr wchar_t kStatusOk[] = LR"( statusCode="0" statusSeverity="Info" statusMessage="Status OK")";
constexpr wchar_t kStatusUnsupported[] =
    LR"( statusCode="1000" statusSeverity="Error" statusMessage="This request is unsupported by the stand-in host.")";

std::wstring Escaped(std::wstring_view text) {
  std::wstring escaped;
  for (const wchar_t c : text) {
    const bool isMarkup = std::wstring_view(L"&<>\"").find(c) != std::wstring_view::npos;
    escaped += isMarkup ? L"&#" + std::to_wstring(c) + L";" : std::wstring{c};
  }
  return escaped;
}

std::wstring Field(const std::wstring& name, std::wstring_view text) {
  return L"        <" + name + L">" + Escaped(text) + L"</" + name + L">\n";
}

std::wstring Record(const std::wstring& name, const std::wstring& fields) {
  return L"      <" + name + L">\n" + fields + L"      </" + name + L">\n";
}

std::wstring HostRecord(const Facts& facts) {
  std::wstring fields =
      Field(L"ProductName", L"Fenwold stand-in") + Field(L"MajorVersion", std::to_wstring(facts.product.majorVersion));
  for (const std::wstring& version : facts.fwxmlVersions) fields += Field(L"SupportedFWXMLVersion", version);
  return Record(L"HostRet", fields);
}

// Empty for a request that is not supported.
std::wstring RecordFor(const std::wstring& requestName, const Facts& facts) {
  if (requestName == L"HostQueryRq") return HostRecord(facts);
  if (requestName == L"CompanyQueryRq") return Record(L"CompanyRet", Field(L"CompanyName", facts.company.name));
  return L"";
}

std::wstring ResponseName(const std::wstring& requestName) {
  return (requestName.ends_with(L"Rq") ? requestName.substr(0, requestName.size() - 2) : requestName) + L"Rs";
}

std::wstring ResponseElement(IXMLDOMNode& request, const Facts& facts) {
  const std::wstring requestName = Platform::XmlNodeName(request);
  const std::wstring name = ResponseName(requestName);
  std::wstring start = L"    <" + name;
  if (const auto id = Platform::XmlAttribute(request, L"requestID")) start += L" requestID=\"" + Escaped(*id) + L"\"";

  const std::wstring record = RecordFor(requestName, facts);
  if (record.empty()) return start + kStatusUnsupported + L"/>\n";
  return start + kStatusOk + L">\n" + record + L"    </" + name + L">\n";
}

}  // namespace

std::wstring Respond(std::wstring_view request, const Facts& facts) {
  // The prolog is passed over: the document type of an fwXML request lacks the system literal that XML demands.
  const size_t root = request.find(L"<FWXML");
  const Platform::XmlDocument document = Platform::CreateXmlDocument();
  if (root == request.npos || !Platform::LoadXmlText(*document, request.substr(root))) {
    throw Platform::ComError(kMalformedRequest);
  }
  const Platform::XmlNode messages = Platform::SelectXmlNode(*document, L"/FWXML/*");
  if (!messages) throw Platform::ComError(kMalformedRequest);

  const std::wstring name = ResponseName(Platform::XmlNodeName(*messages));
  std::wstring response = L"<?xml version=\"1.0\" ?>\n<FWXML>\n  <" + name + L">\n";
  for (const Platform::XmlNode& each : Platform::SelectXmlNodes(*messages, L"*")) {
    response += ResponseElement(*each, facts);
  }
  return response + L"  </" + name + L">\n</FWXML>\n";
}

}  // namespace StandIn
