// The entry points of FWXMLRP2.dll. There is no DllMain: nothing needs doing under the loader lock.

#include "platform/com_object.h"
#include "platform/com_server.h"
#include "requestprocessor/request_processor.h"

namespace {

HRESULT CreateRequestProcessor(IUnknown* outer, REFIID id, void** result) {
  return Platform::CreateComObject<CRequestProcessor>(outer, id, result);
}

constexpr Platform::ServerClass kClasses[] = {
    {CLSID_RequestProcessor2, L"RequestProcessor(2) Class", L"FWXMLRP2.RequestProcessor.1",
     L"FWXMLRP2.RequestProcessor", CreateRequestProcessor},
    {CLSID_RequestProcessor3, L"RequestProcessor(3) Class", L"FWXMLRP2.RequestProcessor.2",
     L"FWXMLRP2.RequestProcessor", CreateRequestProcessor},
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID classId, REFIID id, void** result) {
  return Platform::GetClassObject(kClasses, classId, id, result);
}

STDAPI DllCanUnloadNow() { return Platform::CanUnloadNow(); }

STDAPI DllRegisterServer() { return Platform::RegisterServer(kClasses); }

STDAPI DllUnregisterServer() { return Platform::UnregisterServer(kClasses); }
