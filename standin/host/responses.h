// All the fwXML that the stand-in speaks.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "standin/host/company_file.h"

namespace StandIn {

struct Facts {
  const Product& product;
  std::span<const std::wstring> fwxmlVersions;
  const Company& company;
};

// One response element for each request element, carrying its requestID. HostQueryRq and CompanyQueryRq are answered
// and any other gets an "unsupported" status. Throws a ComError of kMalformedRequest when the text is no fwXML.
std::wstring Respond(std::wstring_view request, const Facts& facts);

}  // namespace StandIn
