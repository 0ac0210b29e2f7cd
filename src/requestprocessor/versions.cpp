// The request processor's own version, and the fwXML versions of the host.

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/lifetime.h"
#include "platform/text.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/request_processor.h"

using Platform::Bstr;

namespace {

// Each regional edition of the host accepts only its own document type.
constexpr const char* kHostQueryEditions[] = {"1.0", "CA2.0", "UK2.0", "OZ2.0"};

Bstr HostQuery(const char* edition) {
  return Bstr(
      Platform::Format("<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//VARNIK//DTD FWXML FWD %s//EN' > <FWXML> "
                       "<FWXMLMsgsRq onError = \"continueOnError\"> <HostQueryRq/> </FWXMLMsgsRq> </FWXML>",
                       edition));
}

// One text for each version element of the response, empty ones included.
std::vector<std::string_view> VersionsIn(std::string_view response) {
  constexpr std::string_view kTag = "SupportedFWXMLVersion";
  constexpr size_t kLongestVersion = 10;
  const auto skipTag = [&] {
    const size_t hit = response.find(kTag);
    response.remove_prefix(hit == response.npos ? response.size() : std::min(hit + kTag.size() + 1, response.size()));
    return hit != response.npos;
  };
  std::vector<std::string_view> versions;
  for (; skipTag(); skipTag()) versions.push_back(response.substr(0, std::min(response.find('<'), kLongestVersion)));
  return versions;
}

// An empty version leaves a null element at the end.
HRESULT MakeVersionArray(const std::vector<std::string_view>& versions, Platform::SafeArray& array) {
  array.Reset(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(versions.size())));
  if (!array) return E_OUTOFMEMORY;
  BSTR* element = nullptr;
  if (const HRESULT hr = SafeArrayAccessData(array.Get(), reinterpret_cast<void**>(&element)); FAILED(hr)) return hr;
  const Platform::ScopeExit unlock([&] { SafeArrayUnaccessData(array.Get()); });
  for (const std::string_view version : versions) {
    if (!version.empty()) *element++ = Bstr(version).Detach();
  }
  return S_OK;
}

}  // namespace

template <class Value>
HRESULT CRequestProcessor::GetVersionProperty(HRESULT (IRequestProcessor3::*property)(Value*), Value own,
                                              Value* result) {
  return ComMethod(result, [&] {
    DetectConnectionType();
    if (redirection_) return (*redirection_.Processor().*property)(result);
    *result = own;
    return S_OK;
  });
}

HRESULT CRequestProcessor::get_MajorVersion(short* version) {
  return GetVersionProperty(&IRequestProcessor3::get_MajorVersion, kMajorVersion, version);
}

HRESULT CRequestProcessor::get_MinorVersion(short* version) {
  return GetVersionProperty(&IRequestProcessor3::get_MinorVersion, kMinorVersion, version);
}

HRESULT CRequestProcessor::get_ReleaseNumber(short* number) {
  return GetVersionProperty(&IRequestProcessor3::get_ReleaseNumber, kReleaseNumber, number);
}

HRESULT CRequestProcessor::get_ReleaseLevel(FWXMLRPReleaseLevel* level) {
  return ComMethod(level, [&] {
    const HRESULT hr = GetVersionProperty(&IRequestProcessor3::get_ReleaseLevel, release, level);
    if (NumberOf(*level) >= preAlpha && NumberOf(*level) <= release) return hr;
    return errors_.ReportSdkError(SDKERROR_UNEXPECTED, "Got unexpected value for ReleaseLevel.");
  });
}

HRESULT CRequestProcessor::get_FWXMLVersionsForSession(BSTR ticket, SAFEARRAY** versions) {
  return ComMethodWithOptional(versions, [&] {
    if (redirection_) return versions ? redirection_->get_FWXMLVersionsForSession(ticket, versions) : E_POINTER;
    if (const HRESULT hr = ValidateSessionTicket(ticket); FAILED(hr)) return hr;
    if (!versions) {
      return errors_.ReportSdkError(SDKERROR_INVALID_PARAMETER, "Invalid (NULL) address for return SAFEARRAY pointer.");
    }
    const HRESULT hr = HostSession(session_).GetSupportedVersions(versions);
    return SUCCEEDED(hr) ? hr : QueryHostFWXMLVersions(ticket, versions);
  });
}

// Older hosts tell their versions only in the response to a request.
HRESULT CRequestProcessor::QueryHostFWXMLVersions(BSTR ticket, SAFEARRAY** versions) {
  for (const char* edition : kHostQueryEditions) {
    Bstr response;
    const HRESULT hr = ProcessRequest(ticket, HostQuery(edition).Get(), response.Put());
    if (FAILED(hr)) continue;
    if (!response) break;

    Platform::SafeArray array;
    if (const HRESULT made = MakeVersionArray(VersionsIn(response.ToAnsi()), array); FAILED(made)) {
      return errors_.ReportSdkError(SDKERROR_OUT_OF_MEMORY, "Unable to create SAFEARRAY.", made);
    }
    *versions = array.Detach();
    return hr;
  }
  return errors_.ReportSdkError(SDKERROR_UNEXPECTED, "Unable to process Host Query request.");
}
