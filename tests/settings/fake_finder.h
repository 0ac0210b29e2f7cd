#pragma once

#include <string>
#include <vector>

#include "idl/host.h"
#include "platform/com_apartment.h"
#include "platform/com_object.h"
#include "platform/com_types.h"

namespace Testing {

// What the host's instance finder answers, and what it was asked.
struct HostAnswers {
  HRESULT finderResult = S_OK;
  bool hasInstance = true;
  short majorVersion = 30;
  std::wstring flavor = L"pro";
  std::wstring stratum = L"standard_stratum";
  std::vector<std::wstring> askedPaths = {};
};

template <class Interface>
class FakeDual : public Interface {
 public:
  explicit FakeDual(HostAnswers& answers) : answers_(answers) {}
  void* FindInterface(REFIID id) { return Platform::FindInterface<Interface>(this, id); }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  template <class Value>
  static HRESULT Give(Value value, Value* result) {
    *result = value;
    return S_OK;
  }

  HostAnswers& answers_;
};

class FakeInstance : public FakeDual<IRunningInstanceInfo> {
 public:
  using FakeDual::FakeDual;
  STDMETHODIMP get_Flavor(BSTR* text) override { return Give(Platform::Bstr(answers_.flavor).Detach(), text); }
  STDMETHODIMP get_MajorVersion(short* number) override { return Give(answers_.majorVersion, number); }
  STDMETHODIMP get_SKUName(BSTR* text) override { return Give(Platform::Bstr(answers_.stratum).Detach(), text); }
  STDMETHODIMP get_DataFileVersion(short*) override { return E_NOTIMPL; }
  STDMETHODIMP get_ReleaseNumber(short*) override { return E_NOTIMPL; }
  STDMETHODIMP get_Application(IUnknown**) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved12() override { return E_NOTIMPL; }
  STDMETHODIMP Reserved13() override { return E_NOTIMPL; }
  STDMETHODIMP Reserved14() override { return E_NOTIMPL; }
  STDMETHODIMP Reserved15() override { return E_NOTIMPL; }
  STDMETHODIMP Reserved16() override { return E_NOTIMPL; }
};

// The finder, and its own class factory.
class FakeFinder : public FakeDual<IInstanceFinder>, public IClassFactory {
 public:
  using FakeDual::FakeDual;
  void* FindInterface(REFIID id) { return Platform::FindInterface<IInstanceFinder, IClassFactory>(this, id); }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID id, void** result) override {
    return Platform::CreateComObject<FakeFinder>(nullptr, id, result, answers_);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
  STDMETHODIMP GetDataFileInfo(BSTR, IDataFileInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetExecutableInfo(BSTR path, IRunningInstanceInfo** info) override {
    answers_.askedPaths.emplace_back(Platform::BstrView(path));
    const bool found = SUCCEEDED(answers_.finderResult) && answers_.hasInstance;
    *info = found ? Platform::MakeComObject<FakeInstance>(answers_).Detach() : nullptr;
    return answers_.finderResult;
  }
};

// Serves the InstanceFinder class on this thread.
class FakeHost {
 public:
  FakeHost() {
    Platform::ThrowIfFailed(CoRegisterClassObject(CLSID_InstanceFinder,
                                                  Platform::MakeComObject<FakeFinder>(answers)->InnerUnknown(),
                                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration_));
  }
  ~FakeHost() { CoRevokeClassObject(registration_); }

  HostAnswers answers;

 private:
  Platform::ComApartment apartment_;
  DWORD registration_ = 0;
};

}  // namespace Testing
