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
      {L"CLSID\\" + kClass2 + L"\\VersionIndependentProgID", L"FWXMLRP2.RequestProcessor"},
      {L"CLSID\\" + kClass2 + L"\\InprocServer32", Dll()},
      {L"CLSID\\" + kClass2 + L"\\InprocServer32", L"Apartment", L"ThreadingModel"},
      {L"CLSID\\" + kClass2 + L"\\TypeLib", kLibrary},
      {L"CLSID\\" + kClass3, L"RequestProcessor(3) Class"},
      {L"CLSID\\" + kClass3 + L"\\ProgID", L"FWXMLRP2.RequestProcessor.2"},
      {L"CLSID\\" + kClass3 + L"\\VersionIndependentProgID", L"FWXMLRP2.RequestProcessor"},
      {L"CLSID\\" + kClass3 + L"\\InprocServer32", Dll()},
      {L"CLSID\\" + kClass3 + L"\\InprocServer32", L"Apartment", L"ThreadingModel"},
      {L"CLSID\\" + kClass3 + L"\\TypeLib", kLibrary},
      {L"TypeLib\\" + kLibrary + L"\\1.0", L"FWXMLRP2 1.0 Type Library"},
      {L"Interface\\{F7C3B942-2E8D-4B16-97A0-D85E1C6F4B93}", L"IRequestProcessor6"},
  };
  for (const auto& [key, text, name] : values) {
    EXPECT_EQ(Platform::ReadRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + key, name), text)
        << Platform::ToAnsi(key);
  }

  // Clients reach the preferences through a property only.
  EXPECT_EQ(Platform::ReadRegistryText(HKEY_LOCAL_MACHINE,
                                       L"Software\\Classes\\CLSID\\{B6F2091C-85D3-4E7A-A049-C3E81F5B7D26}", nullptr),
            std::nullopt);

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

// What compiled clients and scripts rely on, written out here rather than read from our IDL.
struct Member {
  const wchar_t* interfaceName;
  int slot;
  DISPID id;
  const wchar_t* name;
  bool isProperty;
};

constexpr Member kMembers[] = {
    {L"IRequestProcessor3", 7, 1, L"ProcessRequest", false},
    {L"IRequestProcessor3", 8, 2, L"OpenConnection", false},
    {L"IRequestProcessor3", 9, 3, L"CloseConnection", false},
    {L"IRequestProcessor3", 10, 4, L"BeginSession", false},
    {L"IRequestProcessor3", 11, 5, L"EndSession", false},
    {L"IRequestProcessor3", 12, 6, L"GetCurrentCompanyFileName", false},
    {L"IRequestProcessor3", 13, 7, L"MajorVersion", true},
    {L"IRequestProcessor3", 14, 8, L"MinorVersion", true},
    {L"IRequestProcessor3", 15, 9, L"ReleaseLevel", true},
    {L"IRequestProcessor3", 16, 10, L"ReleaseNumber", true},
    {L"IRequestProcessor3", 17, 11, L"FWXMLVersionsForSession", true},
    {L"IRequestProcessor3", 18, 12, L"ConnectionType", true},
    {L"IRequestProcessor3", 19, 13, L"ProcessSubscription", false},
    {L"IRequestProcessor3", 20, 14, L"FWXMLVersionsForSubscription", true},
    {L"IRequestProcessor4", 21, 15, L"OpenConnection2", false},
    {L"IRequestProcessor4", 22, 16, L"AuthPreferences", true},
    {L"IRequestProcessor5", 23, 17, L"GetFWLastError", false},
    {L"IRequestProcessor6", 24, 18, L"BeginSession2", false},
    {L"IAuthPreferences", 7, 1, L"WasAuthPreferencesObeyed", false},
    {L"IAuthPreferences", 8, 2, L"GetIsReadOnly", false},
    {L"IAuthPreferences", 9, 3, L"PutIsReadOnly", false},
    {L"IAuthPreferences", 10, 4, L"GetUnattendedModePref", false},
    {L"IAuthPreferences", 11, 5, L"PutUnattendedModePref", false},
    {L"IAuthPreferences", 12, 6, L"GetPersonalDataPref", false},
    {L"IAuthPreferences", 13, 7, L"PutPersonalDataPref", false},
    {L"IAuthPreferences2", 14, 8, L"PutAuthFlags", false},
};

const std::pair<const wchar_t*, const wchar_t*> kInterfaces[] = {
    {L"IRequestProcessor3", L"{D48E26A1-0B7C-4C95-8F3A-61E2B9D07C58}"},
    {L"IRequestProcessor4", L"{2C90F7B3-E615-4A08-9D4B-E7A3C5186F02}"},
    {L"IRequestProcessor5", L"{6E1A5D08-93BF-4C27-A8D6-04F9B2E7C31D}"},
    {L"IRequestProcessor6", L"{F7C3B942-2E8D-4B16-97A0-D85E1C6F4B93}"},
    {L"IAuthPreferences", L"{18D6E0F4-A73C-4D59-B2E8-9C0F7A3D5E61}"},
    {L"IAuthPreferences2", L"{C53B8A67-D019-4E2F-8B74-2A6D0E9F1C85}"},
};

ComPtr<ITypeLib> OwnTypeLibrary() {
  ComPtr<ITypeLib> library;
  EXPECT_EQ(LoadTypeLibEx(Dll().c_str(), REGKIND_NONE, library.Put()), S_OK);
  return library;
}

std::wstring HelpString(ITypeInfo& info, MEMBERID member) {
  Platform::Bstr help;
  EXPECT_EQ(info.GetDocumentation(member, nullptr, help.Put(), nullptr, nullptr), S_OK);
  return std::wstring(help.View());
}

std::wstring NameOf(ITypeInfo& info, MEMBERID member) {
  Platform::Bstr name;
  EXPECT_EQ(info.GetDocumentation(member, name.Put(), nullptr, nullptr, nullptr), S_OK);
  return std::wstring(name.View());
}

// The vtable half of a dual interface.
ComPtr<ITypeInfo> VtableHalf(ITypeLib& library, const std::wstring& interfaceId) {
  IID id = {};
  EXPECT_EQ(IIDFromString(interfaceId.c_str(), &id), S_OK);
  ComPtr<ITypeInfo> dispatch;
  ComPtr<ITypeInfo> vtable;
  HREFTYPE reference = 0;
  if (library.GetTypeInfoOfGuid(id, dispatch.Put()) != S_OK || dispatch->GetRefTypeOfImplType(-1, &reference) != S_OK) {
    return nullptr;
  }
  EXPECT_EQ(dispatch->GetRefTypeInfo(reference, vtable.Put()), S_OK);
  return vtable;
}

TEST(TypeLibrary, LaysOutEveryMemberAsClientsExpect) {
  const ComPtr<ITypeLib> library = OwnTypeLibrary();
  ASSERT_TRUE(library);
  for (const auto& [interfaceName, interfaceId] : kInterfaces) {
    SCOPED_TRACE(Platform::ToAnsi(interfaceName));
    const ComPtr<ITypeInfo> info = VtableHalf(*library, interfaceId);
    ASSERT_TRUE(info);
    EXPECT_EQ(HelpString(*info, MEMBERID_NIL), std::wstring(interfaceName) + L" Interface");

    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    const bool dual = attributes->wTypeFlags & TYPEFLAG_FDUAL;
    const bool automation = attributes->wTypeFlags & TYPEFLAG_FOLEAUTOMATION;
    const UINT count = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);
    EXPECT_TRUE(dual && automation);

    std::vector<const Member*> expected;
    for (const Member& member : kMembers) {
      if (member.interfaceName == std::wstring_view(interfaceName)) expected.push_back(&member);
    }
    ASSERT_EQ(count, expected.size());
    for (UINT index = 0; index < count; ++index) {
      const Member& member = *expected[index];
      FUNCDESC* function = nullptr;
      ASSERT_EQ(info->GetFuncDesc(index, &function), S_OK);
      const auto [id, slot, kind] = std::tuple(function->memid, function->oVft / sizeof(void*), function->invkind);
      info->ReleaseFuncDesc(function);

      EXPECT_EQ(NameOf(*info, id), member.name);
      EXPECT_EQ(id, member.id) << Platform::ToAnsi(member.name);
      EXPECT_EQ(slot, size_t(member.slot)) << Platform::ToAnsi(member.name);
      EXPECT_EQ(kind, member.isProperty ? INVOKE_PROPERTYGET : INVOKE_FUNC) << Platform::ToAnsi(member.name);
      EXPECT_EQ(HelpString(*info, id), (member.isProperty ? L"property " : L"method ") + std::wstring(member.name));
    }
  }
}

// The names of the interfaces that a class marks as its default.
std::vector<std::wstring> DefaultInterfacesOf(ITypeInfo& info) {
  TYPEATTR* attributes = nullptr;
  EXPECT_EQ(info.GetTypeAttr(&attributes), S_OK);
  if (!attributes) return {};
  const UINT interfaces = attributes->cImplTypes;
  info.ReleaseTypeAttr(attributes);
  std::vector<std::wstring> names;
  for (UINT index = 0; index < interfaces; ++index) {
    INT flags = 0;
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> implemented;
    EXPECT_EQ(info.GetImplTypeFlags(index, &flags), S_OK);
    if (!(flags & IMPLTYPEFLAG_FDEFAULT)) continue;
    EXPECT_EQ(info.GetRefTypeOfImplType(index, &reference), S_OK);
    EXPECT_EQ(info.GetRefTypeInfo(reference, implemented.Put()), S_OK);
    if (implemented) names.push_back(NameOf(*implemented, MEMBERID_NIL));
  }
  return names;
}

// Each name of an enumeration with its value as text, in the library's order; empty for what is no enumeration.
std::vector<std::pair<std::wstring, std::wstring>> EnumerationOf(ITypeLib& library, std::wstring name) {
  ComPtr<ITypeInfo> info;
  MEMBERID member = 0;
  USHORT found = 1;
  EXPECT_EQ(library.FindName(name.data(), 0, info.Put(), &member, &found), S_OK);
  TYPEATTR* attributes = nullptr;
  if (found != 1 || !info || info->GetTypeAttr(&attributes) != S_OK) return {};
  const auto [kind, count] = std::pair(attributes->typekind, attributes->cVars);
  info->ReleaseTypeAttr(attributes);
  if (kind != TKIND_ENUM) return {};

  std::vector<std::pair<std::wstring, std::wstring>> values;
  for (UINT index = 0; index < count; ++index) {
    VARDESC* variable = nullptr;
    EXPECT_EQ(info->GetVarDesc(index, &variable), S_OK);
    if (!variable) break;
    const MEMBERID id = variable->memid;
    Platform::Variant value;
    VariantCopy(value.Put(), variable->lpvarValue);
    info->ReleaseVarDesc(variable);
    values.emplace_back(NameOf(*info, id), value.ToText());
  }
  return values;
}

TEST(TypeLibrary, NamesItself) {
  const ComPtr<ITypeLib> library = OwnTypeLibrary();
  ASSERT_TRUE(library);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(Platform::GuidText(attributes->guid), kLibrary);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  library->ReleaseTLibAttr(attributes);
  Platform::Bstr name;
  Platform::Bstr help;
  ASSERT_EQ(library->GetDocumentation(-1, name.Put(), help.Put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.View(), L"FWXMLRP2Lib");
  EXPECT_EQ(help.View(), L"FWXMLRP2 1.0 Type Library");
}

TEST(TypeLibrary, NamesItsTypesAndTheDefaultInterfaceOfEachClass) {
  const ComPtr<ITypeLib> library = OwnTypeLibrary();
  ASSERT_TRUE(library);
  // Each named type with its id, helpstring, and for a class its default interface.
  const struct {
    const wchar_t* name;
    std::wstring id;
    const wchar_t* help;
    const wchar_t* defaultInterface = nullptr;
  } types[] = {
      {L"RequestProcessor3", kClass3, L"RequestProcessor(3) Class", L"IRequestProcessor5"},
      {L"RequestProcessor2", kClass2, L"RequestProcessor(2) Class", L"IRequestProcessor4"},
      {L"AuthPreferences", L"{B6F2091C-85D3-4E7A-A049-C3E81F5B7D26}", L"AuthPreferences Class", L"IAuthPreferences2"},
      {L"FWFileMode", L"{7B04C9D3-5F61-4A8E-9E27-B3C8D14A60F9}", L"enum FWFileMode"},
  };
  for (const auto& type : types) {
    SCOPED_TRACE(Platform::ToAnsi(type.name));
    GUID id = {};
    ASSERT_EQ(CLSIDFromString(type.id.c_str(), &id), S_OK);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(id, info.Put()), S_OK);
    EXPECT_EQ(NameOf(*info, MEMBERID_NIL), type.name);
    EXPECT_EQ(HelpString(*info, MEMBERID_NIL), type.help);
    if (type.defaultInterface) {
      EXPECT_THAT(DefaultInterfacesOf(*info), testing::ElementsAre(type.defaultInterface));
    }
  }
}

TEST(TypeLibrary, GivesEachEnumerationItsNumbers) {
  const ComPtr<ITypeLib> library = OwnTypeLibrary();
  ASSERT_TRUE(library);
  // Clients pass these as plain numbers.
  const std::pair<const wchar_t*, std::vector<std::pair<std::wstring, std::wstring>>> enumerations[] = {
      {L"FWFileMode",
       {{L"fwFileOpenSingleUser", L"0"}, {L"fwFileOpenMultiUser", L"1"}, {L"fwFileOpenDoNotCare", L"2"}}},
      {L"FWXMLRPReleaseLevel", {{L"preAlpha", L"0"}, {L"alpha", L"1"}, {L"beta", L"2"}, {L"release", L"3"}}},
      {L"FWXMLRPConnectionType",
       {{L"unknown", L"0"},
        {L"localFWD", L"1"},
        {L"remoteFWD", L"2"},
        {L"localFWDLaunchUI", L"3"},
        {L"remoteFWOE", L"4"}}},
      {L"FWXMLRPUnattendedModePrefType", {{L"umpRequired", L"1"}, {L"umpOptional", L"2"}}},
      {L"FWXMLRPPersonalDataPrefType", {{L"pdpRequired", L"1"}, {L"pdpOptional", L"2"}, {L"pdpNotNeeded", L"3"}}},
  };
  for (const auto& [enumeration, values] : enumerations) {
    EXPECT_EQ(EnumerationOf(*library, enumeration), values) << Platform::ToAnsi(enumeration);
  }
}

TEST(Resources, NameTheLibraryItsVersionAndItsProject) {
  const std::wstring path = Dll().native();
  std::string block(GetFileVersionInfoSizeW(path.c_str(), nullptr), '\0');
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, block.size(), block.data()));
  const auto value = [&](const wchar_t* name) {
    void* text = nullptr;
    UINT length = 0;
    const std::wstring query = L"\\StringFileInfo\\040904B0\\" + std::wstring(name);
    return VerQueryValueW(block.data(), query.c_str(), &text, &length) ? std::wstring(static_cast<wchar_t*>(text))
                                                                       : L"(none)";
  };
  EXPECT_EQ(value(L"FileDescription"), L"Fenwold SDK Library");
  EXPECT_EQ(value(L"ProductName"), L"Fenwold SDK Library");
  EXPECT_EQ(value(L"FileVersion"), L"32.13");
  EXPECT_EQ(value(L"ProductVersion"), L"32.13");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 32);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 13);

  const Platform::LibraryHandle module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  EXPECT_EQ(Platform::LoadResourceString(module.Get(), 100), L"FWXMLRP");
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

TEST_F(Exports, RefuseAnUnknownClassAndStayUnloadable) {
  CONTINUE_IN_FRESH_PROCESS();
  EXPECT_EQ(GetFactory(CLSID_AuthPreferences), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory_);
  // Only a class object handed out pins the module.
  module_.Reset();
  EXPECT_EQ(GetModuleHandleW(L"FWXMLRP2.dll"), nullptr);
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
