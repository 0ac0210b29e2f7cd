// A client of the registered module that prints what the host was told about it:
//   state|issue date|expiry date|issuer|subject|serial number|trusted flag
//
// Usage: PROGRAM APPLICATION_NAME [plugin DLL | identity PATH | load FILE | version-first | find-host]
//   plugin         the DLL makes the calls
//   identity       the host's CallerIdentity names that file
//   load           the file is loaded, and nothing in it is called
//   version-first  a version property is read before the connection is opened
//   find-host      prints only whether a local host is "found" or "not found"

#include "platform/windows.h"

#include <cstdio>
#include <string_view>

#include "idl/host.h"
#include "platform/com_error.h"
#include "platform/module.h"
#include "platform/text.h"
#include "session.h"
#include "standin/in_process_host.h"

using Platform::ThrowIfFailed;

int main(int argc, char** argv) try {
  const std::string_view option = argc > 2 ? argv[2] : "";
  const std::wstring file = Platform::ToWide(argc > 3 ? argv[3] : "", CP_UTF8);
  StandIn::InProcessHost host;
  if (option == "identity") {
    host->script.Offer(CLSID_CallerIdentity);
    host->callerPath = file;
  }
  if (option == "load" && !LoadLibraryW(file.c_str())) return 1;
  auto* open = option == "plugin"
                   ? Platform::FindExport<decltype(OpenSession)>(LoadLibraryW(file.c_str()), "OpenSessionFromPlugin")
                   : OpenSession;

  Platform::ComPtr<IRequestProcessor6> processor;
  ThrowIfFailed(Platform::CreateInstance(CLSID_RequestProcessor3, processor));
  if (option == "find-host") {
    const HRESULT hr = processor->OpenConnection2(nullptr, Platform::Bstr(argv[1]).Get(), localFWD);
    std::printf("%s", SUCCEEDED(hr) ? "found" : "not found");
    return 0;
  }
  if (short version = 0; option == "version-first") ThrowIfFailed(processor->get_MajorVersion(&version));
  ThrowIfFailed(open(processor.Get(), Platform::Bstr(argv[1]).Get(), Platform::Bstr(StandIn::kDemoCompanyFile).Get()));

  const auto& told = host->script.Last("SDKOpenFile4").arguments;
  for (size_t index = 4; index <= 9; ++index) std::printf("%s|", told[index].c_str());
  std::printf("%s", told[11].c_str());
  return 0;
} catch (const Platform::ComError& error) {
  std::printf("failed with 0x%lX", error.Code());
  return 1;
}
