// A DLL that talks to the module on behalf of the program that loads it.

#include "platform/windows.h"

#include "session.h"

extern "C" __declspec(dllexport) HRESULT
    OpenSessionFromPlugin(IRequestProcessor6* processor, BSTR applicationName, BSTR companyFile) {
  return OpenSession(processor, applicationName, companyFile);
}
