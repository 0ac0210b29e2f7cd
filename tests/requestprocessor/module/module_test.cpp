#include "platform/module.h"

#include <gmock/gmock.h>

#include "idl/fwxmlrp2.h"
#include "platform/com_apartment.h"
#include "platform/com_object.h"
#include "platform/com_types.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "support/files.h"
#include "support/process.h"

namespace {

using Platform::ComPtr;

const std::wstring kClass2 = L"{0A7D3E95-C24B-4F81-96E2-5D1B8C07F3A4}";
const std::wstring kClass3 = L"{E2B84D70-1C9F-4A63-B5D8-7F0E3A6C2941}";
const std::wstring kLibrary = L"{9D0C7E21-6A4B-4F3E-8C15-2B7A90E4D6F3}";

std::filesystem::path Dll() { return Testing::BuiltFile("FWXMLRP2.dll"); }

DWORD Regsvr32(Testing::Arguments switches) {
  switches.push_back(Dll().string());
  return Testing::ChildProcess("regsvr32.exe", switches).Wait();
}

std::string ExportedClasses() {
  const auto file = Testing::MakeScratchFolder() / "classes.reg";
  EXPECT_EQ(Testing::ChildProcess("reg.exe", {"export", "HKLM\\Software\\Classes", file.string()}).Wait(), 0u);
  return Testing::ReadFile(file);
}

TEST(Registration, WritesBothClassesAndLeavesNothingBehind) {
  ASSERT_EQ(Regsvr32({"/s", "/u"}), 0u);
  const std::string before = ExportedClasses();
  ASSERT_EQ(Regsvr32({"/s"}), 0u);

  const struct {
    std::wstring key;
    std::wstring text;
    const wchar_t* name = nullptr;
  } values[] = {
      {L"FWXMLRP2.RequestProcessor.1", L"RequestProcessor(2) Class"},
      {L"FWXMLRP2.RequestProcessor.1\\CLSID", kClass2},
      {L"FWXMLRP2.RequestProcessor.2", L"RequestProcessor(3) Class"},
      {L"FWXMLRP2.RequestProcessor.2\\CLSID", kClass3},
      {L"FWXMLRP2.RequestProcessor", L"RequestProcessor(3) Class"},
      {L"FWXMLRP2.RequestProcessor\\CLSID", kClass3},
      {L"FWXMLRP2.RequestProcessor\\CurVer", L"FWXMLRP2.RequestProcessor.2"},
      {L"CLSID\\" + kClass2, L"RequestProcessor(2) Class"},
      {L"CLSID\\" + kClass2 + L"\\ProgID", L"FWXMLRP2.RequestProcessor.1"},
      {L"CLSID\\" + kClass2 + L"\\InprocServer32", Dll()},
      {L"CLSID\\" + kClass3 + L"\\ProgID", L"FWXMLRP2.RequestProcessor.2"},
      {L"CLSID\\" + kClass3 + L"\\VersionIndependentProgID", L"FWXMLRP2.RequestProcessor"},
      {L"CLSID\\" + kClass3 + L"\\InprocServer32", L"Apartment", L"ThreadingModel"},
      {L"CLSID\\" + kClass3 + L"\\TypeLib", kLibrary},
      {L"TypeLib\\" + kLibrary + L"\\1.0", L"FWXMLRP2 1.0 Type Library"},
      {L"Interface\\{F7C3B942-2E8D-4B16-97A0-D85E1C6F4B93}", L"IRequestProcessor6"},
  };
  for (const auto& [key, text, name] : values) {
    EXPECT_EQ(Platform::ReadRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + key, name), text)
        << Platform::ToAnsi(key);
  }

  ASSERT_EQ(Regsvr32({"/s", "/u"}), 0u);
  EXPECT_TRUE(ExportedClasses() == before);
}

TEST(Registration, LetsAScriptCreateTheObject) {
  ASSERT_EQ(Regsvr32({"/s"}), 0u);
  const auto script = Testing::MakeScratchFolder() / "version.vbs";
  Testing::WriteFile(script, "WScript.Echo CreateObject(\"FWXMLRP2.RequestProcessor\").MajorVersion\r\n");
  Testing::ChildProcess client("cscript.exe", {"//nologo", script.string()});
  EXPECT_EQ(client.Wait(), 0u);
  EXPECT_EQ(client.Output(), "32\n");
}

TEST(TypeLibrary, NumbersEveryMemberAsClientsExpect) {
  const std::pair<IID, std::vector<const wchar_t*>> interfaces[] = {
      {IID_IRequestProcessor6,
       {L"ProcessRequest", L"OpenConnection", L"CloseConnection", L"BeginSession", L"EndSession",
        L"GetCurrentCompanyFileName", L"MajorVersion", L"MinorVersion", L"ReleaseLevel", L"ReleaseNumber",
        L"FWXMLVersionsForSession", L"ConnectionType", L"ProcessSubscription", L"FWXMLVersionsForSubscription",
        L"OpenConnection2", L"AuthPreferences", L"GetFWLastError", L"BeginSession2"}},
      {IID_IAuthPreferences2,
       {L"WasAuthPreferencesObeyed", L"GetIsReadOnly", L"PutIsReadOnly", L"GetUnattendedModePref",
        L"PutUnattendedModePref", L"GetPersonalDataPref", L"PutPersonalDataPref", L"PutAuthFlags"}},
  };
  ComPtr<ITypeLib> library;
  ASSERT_EQ(LoadTypeLibEx(Dll().c_str(), REGKIND_NONE, library.Put()), S_OK);
  for (const auto& [id, members] : interfaces) {
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(id, info.Put()), S_OK);
    DISPID expected = 1;
    for (const wchar_t* member : members) {
      DISPID found = 0;
      EXPECT_EQ(info->GetIDsOfNames(const_cast<LPOLESTR*>(&member), 1, &found), S_OK);
      EXPECT_EQ(found, expected++) << Platform::ToAnsi(member);
    }
  }
}

class Exports : public testing::Test {
 protected:
  HRESULT GetFactory(REFCLSID classId) {
    const auto getClassObject = Platform::FindExport<decltype(DllGetClassObject)>(module_.Get(), "DllGetClassObject");
    return getClassObject(classId, IID_IClassFactory, factory_.PutVoid());
  }
  HRESULT CanUnloadNow() { return Platform::FindExport<decltype(DllCanUnloadNow)>(module_.Get(), "DllCanUnloadNow")(); }

  Platform::ComApartment apartment_;
  Platform::LibraryHandle module_{LoadLibraryW(Dll().c_str())};
  ComPtr<IClassFactory> factory_;
};

TEST_F(Exports, RefuseAnUnknownClass) {
  EXPECT_EQ(GetFactory(CLSID_AuthPreferences), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory_);
}

TEST_F(Exports, CountObjectsAndLocksAndKeepTheModuleLoaded) {
  ASSERT_EQ(GetFactory(CLSID_RequestProcessor2), S_OK);
  ComPtr<IRequestProcessor4> processor;
  ASSERT_EQ(factory_->CreateInstance(nullptr, IID_IRequestProcessor4, processor.PutVoid()), S_OK);
  factory_.Reset();
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  processor.Reset();
  EXPECT_EQ(CanUnloadNow(), S_OK);

  for (const BOOL lock : {TRUE, FALSE}) {
    ASSERT_EQ(GetFactory(CLSID_RequestProcessor3), S_OK);
    factory_->LockServer(lock);
    factory_.Reset();
    EXPECT_EQ(CanUnloadNow(), lock ? S_FALSE : S_OK);
  }

  module_.Reset();
  EXPECT_NE(GetModuleHandleW(L"FWXMLRP2.dll"), nullptr);
}

class Aggregate : public IUnknown {
 public:
  void* FindInterface(REFIID) { return nullptr; }
};

TEST_F(Exports, AggregateUnderAnOuterObject) {
  ASSERT_EQ(GetFactory(CLSID_RequestProcessor3), S_OK);
  const auto outer = Platform::MakeComObject<Aggregate>().As<IUnknown>();
  ComPtr<IUnknown> inner;
  EXPECT_EQ(factory_->CreateInstance(outer.Get(), IID_IDispatch, inner.PutVoid()), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory_->CreateInstance(outer.Get(), IID_IUnknown, inner.PutVoid()), S_OK);

  const auto processor = inner.As<IRequestProcessor5>();
  ASSERT_TRUE(processor);
  EXPECT_EQ(processor.As<IUnknown>().Get(), outer.Get());
  EXPECT_EQ(outer->AddRef(), 3u);
  outer->Release();
}

}  // namespace
