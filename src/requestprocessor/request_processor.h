#pragma once

#include "platform/windows.h"

#include "idl/fwxmlrp2.h"
#include "platform/com_dispatch.h"
#include "platform/com_object.h"

// The object that clients create. So far it only tells its version.
class CRequestProcessor : public Platform::Dispatch<IRequestProcessor6> {
 public:
  void* FindInterface(REFIID id) {
    return Platform::FindInterface<IRequestProcessor3, IRequestProcessor4, IRequestProcessor5, IRequestProcessor6,
                                   IDispatch>(this, id);
  }

  STDMETHODIMP get_MajorVersion(short* version) override { return Answer<short>(32, version); }
  STDMETHODIMP get_MinorVersion(short* version) override { return Answer<short>(13, version); }
  STDMETHODIMP get_ReleaseLevel(FWXMLRPReleaseLevel* level) override { return Answer(release, level); }
  STDMETHODIMP get_ReleaseNumber(short* number) override { return Answer<short>(4, number); }

  STDMETHODIMP ProcessRequest(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP OpenConnection(BSTR, BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP CloseConnection() override { return E_NOTIMPL; }
  STDMETHODIMP BeginSession(BSTR, FWFileMode, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP EndSession(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP GetCurrentCompanyFileName(BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_FWXMLVersionsForSession(BSTR, SAFEARRAY**) override { return E_NOTIMPL; }
  STDMETHODIMP get_ConnectionType(FWXMLRPConnectionType*) override { return E_NOTIMPL; }
  STDMETHODIMP ProcessSubscription(BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_FWXMLVersionsForSubscription(SAFEARRAY**) override { return E_NOTIMPL; }
  STDMETHODIMP OpenConnection2(BSTR, BSTR, FWXMLRPConnectionType) override { return E_NOTIMPL; }
  STDMETHODIMP get_AuthPreferences(IAuthPreferences**) override { return E_NOTIMPL; }
  STDMETHODIMP GetFWLastError(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP BeginSession2(BSTR, FWFileMode, BSTR*) override { return E_NOTIMPL; }

 private:
  template <class T>
  static HRESULT Answer(T value, T* result) {
    if (!result) return E_POINTER;
    *result = value;
    return S_OK;
  }
};
