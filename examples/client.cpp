// Usage: example_client COMPANY_FILE
// Asks Fenwold for the company's name. It needs only the Windows SDK and the header made from fwxmlrp2.idl.

#include <windows.h>
// Before the header, so that it defines the class and interface ids rather than only declaring them.
#include <initguid.h>

#include <cstdio>
#include <cstdlib>

#include "idl/fwxmlrp2.h"

namespace {

constexpr wchar_t kRequest[] =
    LR"(<?xml version="1.0" ?>
<FWXML>
  <FWXMLMsgsRq onError="stopOnError">
    <CompanyQueryRq requestID="1"/>
  </FWXMLMsgsRq>
</FWXML>
)";

struct Text {
  explicit Text(const wchar_t* text = nullptr) : value(SysAllocString(text)) {}
  Text(const Text&) = delete;
  ~Text() { SysFreeString(value); }
  BSTR value;
};

bool Succeeded(HRESULT hr) {
  if (SUCCEEDED(hr)) return true;
  Text description;
  if (IErrorInfo* error = nullptr; GetErrorInfo(0, &error) == S_OK) {
    error->GetDescription(&description.value);
    error->Release();
  }
  std::fprintf(stderr, "Error %#lx: %ls\n", hr, description.value ? description.value : L"");
  return false;
}

// After a failure, releasing the processor ends the session and closes the connection.
bool QueryCompany(IRequestProcessor5& processor, const wchar_t* companyFile) {
  Text ticket;
  Text response;
  if (!Succeeded(processor.OpenConnection2(Text(L"").value, Text(L"C++ example").value, localFWD)) ||
      !Succeeded(processor.BeginSession(Text(companyFile).value, fwFileOpenDoNotCare, &ticket.value)) ||
      !Succeeded(processor.ProcessRequest(ticket.value, Text(kRequest).value, &response.value))) {
    return false;
  }
  std::printf("Request:\n%ls\nResponse:\n%ls\n", kRequest, response.value);
  return Succeeded(processor.EndSession(ticket.value)) && Succeeded(processor.CloseConnection());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: example_client COMPANY_FILE\n", stderr);
    return EXIT_FAILURE;
  }
  CoInitialize(nullptr);
  IRequestProcessor5* processor = nullptr;
  const bool done =
      Succeeded(CoCreateInstance(CLSID_RequestProcessor3, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&processor))) &&
      QueryCompany(*processor, argv[1]);
  if (processor) processor->Release();
  CoUninitialize();
  return done ? EXIT_SUCCESS : EXIT_FAILURE;
}
