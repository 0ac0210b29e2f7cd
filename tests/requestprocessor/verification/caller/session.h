#pragma once

#include "idl/fwxmlrp2.h"
#include "platform/com_types.h"

// Makes the calls in which the module verifies its caller, from whatever binary this is compiled into.
inline HRESULT OpenSession(IRequestProcessor6* processor, BSTR applicationName, BSTR companyFile) {
  const HRESULT hr = processor->OpenConnection(nullptr, applicationName);
  Platform::Bstr ticket;
  return FAILED(hr) ? hr : processor->BeginSession(companyFile, fwFileOpenDoNotCare, ticket.Put());
}
