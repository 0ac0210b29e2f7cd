// The stand-in as a client sees it: installed and in a process of its own, and scripted inside this one.

#include "idl/host.h"

#include "platform/windows.h"

#include <tlhelp32.h>

#include <gmock/gmock.h>

#include "platform/com_error.h"
#include "platform/com_types.h"
#include "platform/registry.h"
#include "platform/xml.h"
#include "standin/in_process_host.h"
#include "support/files.h"

namespace {

using Platform::Bstr;
using Platform::ComPtr;
using Platform::ThrowIfFailed;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr wchar_t kDemo[] = L"C:\\Company\\Demo.fwc";
constexpr wchar_t kCompanyQuery[] = L"<FWXML><FWXMLMsgsRq><CompanyQueryRq/></FWXMLMsgsRq></FWXML>";

template <class Interface>
ComPtr<Interface> Create(REFCLSID classId) {
  ComPtr<Interface> object;
  ThrowIfFailed(Platform::CreateInstance(classId, object));
  return object;
}

template <class Interface, class Object>
ComPtr<Interface> Query(const ComPtr<Object>& object) {
  ComPtr<Interface> other;
  ThrowIfFailed(object.QueryTo(other));
  return other;
}

ComPtr<IApp5> Locate() {
  ComPtr<IUnknown> application;
  ThrowIfFailed(Create<ICoLocatorClient>(CLSID_CoLocatorClient)->SmartGetFenwold(application.Put()));
  return Query<IApp5>(application);
}

ComPtr<IRunningInstanceInfo> FindRunning() {
  ComPtr<IRunningInstanceInfo> instance;
  ThrowIfFailed(Create<IRunningInstanceFinder>(CLSID_RunningInstanceFinder)->FindByVersion(32, instance.Put()));
  return instance;
}

struct Session {
  explicit Session(ComPtr<IApp5> host = Locate()) : application(std::move(host)) {
    ComPtr<SDKRequestProcessor> first;
    ThrowIfFailed(application->get_RequestProcessor(first.Put()));
    processor = Query<SDKRequestProcessor5>(first);
    ThrowIfFailed(processor->CreateAuthPrefSettings(settings.Put()));
  }

  HRESULT Open(const wchar_t* file = kDemo) {
    return processor->SDKOpenFile4(Bstr(file).Get(), 2, Bstr(L"id").Get(), Bstr(L"Tést").Get(), 1, 2.5, 3, nullptr,
                                   nullptr, nullptr, nullptr, 0, 77, settings.Get(), appInfo.Put(), companyFile.Put());
  }

  HRESULT Send(const wchar_t* request) {
    return processor->ProcessXMLRequest5(Bstr(kDemo).Get(), Bstr(request).Get(), companyFile.Get(), appInfo.Get(), 77,
                                         nullptr, response.Put());
  }

  bool ResponseHas(const wchar_t* xpath) const {
    const Platform::XmlDocument document = Platform::CreateXmlDocument();
    return Platform::LoadXmlText(*document, response.View()) && Platform::SelectXmlNode(*document, xpath);
  }

  ComPtr<IApp5> application;
  ComPtr<SDKRequestProcessor5> processor;
  ComPtr<SDKAuthPrefSettings> settings;
  ComPtr<ISDK3rdPartyAppInfo> appInfo;
  ComPtr<ICompanyFile> companyFile;
  Bstr response;
};

Platform::KernelHandle HostProcess() {
  const Platform::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    if (std::wstring_view(entry.szExeFile) != L"fww.exe") continue;
    return Platform::KernelHandle(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
  }
  return {};
}

// Well below the time after which a host that nobody uses gives up.
bool HostExits() {
  const Platform::KernelHandle process = HostProcess();
  return !process || WaitForSingleObject(process.Get(), 10'000) == WAIT_OBJECT_0;
}

class InstalledHost : public testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(HostExits()) << "fww.exe outlived its last client"; }

  Platform::ComApartment apartment_;
};

TEST_F(InstalledHost, IsRegisteredWithAProgramOfItsVersionAndFlavor) {
  const auto path = Platform::ReadRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\Fenwold\\32.0\\vesko", L"Path");
  ASSERT_TRUE(path);
  EXPECT_TRUE(exists(std::filesystem::path(*path).replace_filename("fwwVesko.exe")));

  std::string resource(GetFileVersionInfoSizeW(path->c_str(), nullptr), '\0');
  ASSERT_TRUE(GetFileVersionInfoW(path->c_str(), 0, resource.size(), resource.data()));
  void* version = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\StringFileInfo\\040904E4\\ProductVersion", &version, &length));
  EXPECT_THAT(static_cast<wchar_t*>(version), testing::StartsWith(L"32.0 "));
}

TEST_F(InstalledHost, IsStartedByTheLocatorAndServesASession) {
  EXPECT_FALSE(FindRunning());
  Session session;
  EXPECT_TRUE(HostProcess());
  EXPECT_TRUE(FindRunning());
  ASSERT_EQ(session.settings->PutPersonalDataPref(3), S_OK);
  ASSERT_EQ(session.Open(), S_OK);

  ASSERT_EQ(session.Send(LR"(<?xml version="1.0" ?><!DOCTYPE FWXML PUBLIC '-//VARNIK//DTD FWXML FWD 1.0//EN' >
      <FWXML><FWXMLMsgsRq><HostQueryRq/><CompanyQueryRq requestID="&lt;帳&amp;"/><BillAddRq/></FWXMLMsgsRq></FWXML>)"),
            S_OK);
  EXPECT_TRUE(session.ResponseHas(L"/FWXML/FWXMLMsgsRs/HostQueryRs[@statusCode=0]/*[SupportedFWXMLVersion='13.0']"));
  EXPECT_TRUE(session.ResponseHas(L"//CompanyQueryRs[@requestID='<帳&']/*[CompanyName='Demo Company']"));
  EXPECT_TRUE(session.ResponseHas(L"//BillAddRs[contains(@statusMessage, 'unsupported')]"));
  EXPECT_EQ(session.Send(L"<FWXML><FWXMLMsgsRq></FWXML>"), HRESULT(0x80042500));

  long personalData = 0;
  EXPECT_EQ(Query<SDKSessionAuthPrefs>(session.appInfo)->get_PersonalDataPref(&personalData), S_OK);
  EXPECT_EQ(personalData, 3);
  Platform::SafeArray versions;
  EXPECT_EQ(session.processor->get_SupportedVersions(versions.Put()), S_OK);
  EXPECT_THAT(versions.Texts(), ElementsAre(L"1.0", L"2.0", L"13.0"));

  ComPtr<IUsageSink> sink;
  ASSERT_EQ(Query<ICompanyFile17>(session.companyFile)->get_UsageSink(sink.Put()), S_OK);
  EXPECT_EQ(sink->RecordEvent(204, Bstr(L"SDKUsageTracking H1").Get()), S_OK);
  EXPECT_THAT(Testing::ReadFile("C:\\Company\\Demo.fwc.usage.txt"), HasSubstr("SDKUsageTracking H1"));

  EXPECT_EQ(session.processor->SDKCloseFile5(nullptr), S_OK);
  EXPECT_TRUE(FAILED(session.Send(kCompanyQuery)));
}

TEST_F(InstalledHost, OpensTheFileOfItsCommandLineInTheModeOfTheSwitch) {
  const auto file = Testing::MakeScratchFolder() / "Two words.fwc";
  StandIn::WriteCompanyFile(file, {});
  ComPtr<IInstallationInfo> installation;
  ThrowIfFailed(Create<IInstallationFinder>(CLSID_InstallationFinder)
                    ->FindForDataFile(Bstr(file.native()).Get(), 1, 2, 1, installation.Put()));

  for (const auto& [option, expectedMode] : {std::pair{L"-OSU \"", 0}, {L"-OMU \"", 1}, {L"-D \"", 0}}) {
    ComPtr<IRunningInstanceInfo> instance;
    const Bstr commandLine(option + file.native() + L"\"");
    ASSERT_EQ(Query<InstallationInfo2>(installation)->LaunchWithCommandLine(commandLine.Get(), instance.Put()), S_OK);
    ComPtr<IUnknown> application;
    ASSERT_EQ(instance->get_Application(application.Put()), S_OK);

    Bstr openFile;
    long mode = -1;
    EXPECT_EQ(Query<IHostApplication>(application)->get_CurrentOrPreviousCompanyFileName(openFile.Put()), S_OK);
    EXPECT_EQ(Query<IHostApplication>(application)->get_CompanyFileOpenMode(&mode), S_OK);
    EXPECT_EQ(openFile.View(), file.native());
    EXPECT_EQ(mode, expectedMode);
  }
}

TEST_F(InstalledHost, StartsAfreshAfterItWasClosedOrKilled) {
  // Started by COM itself, which must come first: Wine keeps the class object of a killed server on its books.
  const auto closedHost = Create<IApp5>(CLSID_HostApplication);
  long closed = 0;
  EXPECT_EQ(Create<GlobalCommands>(CLSID_InstanceFinder)->CloseInstance(32, &closed), S_OK);
  EXPECT_EQ(closed, 1);
  ASSERT_TRUE(HostExits());

  Session killed;
  ASSERT_TRUE(TerminateProcess(HostProcess().Get(), 1));
  ASSERT_TRUE(HostExits());
  EXPECT_TRUE(FAILED(killed.Open()));
  EXPECT_EQ(Session().Open(), S_OK);
}

TEST(InProcessHost, RecordsCallsAndCountsItsObjects) {
  const StandIn::InProcessHost host;
  {
    Session session;
    ASSERT_EQ(session.Open(), S_OK);
    EXPECT_FALSE(HostProcess());
    EXPECT_EQ(host->liveObjects, 5);
    EXPECT_THAT(
        host->script.Last("SDKOpenFile4").arguments,
        ElementsAre("C:\\Company\\Demo.fwc", "2", "id", "Tést", "1", "2.5", "3", "", "", "", "", "0", "77", "object"));

    host->script.SetRecording(false);
    host->fixedResponse = L"fixed";
    EXPECT_EQ(session.Send(L"no XML"), S_OK);
    EXPECT_EQ(session.response.View(), L"fixed");
  }
  EXPECT_THAT(host->script.CallNames(),
              ElementsAre("Locator.Create", "Locator.SmartGetFenwold", "Application.get_RequestProcessor",
                          "RequestProcessor.CreateAuthPrefSettings", "RequestProcessor.SDKOpenFile4"));
  EXPECT_EQ(host->liveObjects, 0);
}

TEST(InProcessHost, FailsTheCallsThatItsScriptNames) {
  const StandIn::InProcessHost host;
  Session session;
  host->script.Fail("SDKOpenFile4", E_ACCESSDENIED, L"Not you.", 1);
  host->modalTries = 2;
  EXPECT_EQ(session.Open(), E_ACCESSDENIED);
  EXPECT_EQ(Platform::TakeErrorDescription(), L"Not you.");
  EXPECT_EQ(session.Open(), HRESULT(0x8004051F));
  EXPECT_EQ(session.Open(), HRESULT(0x8004051F));
  EXPECT_EQ(session.Open(L"C:\\Missing.fwc"), HRESULT(0x8004051E));
  EXPECT_EQ(session.Open(), S_OK);

  host->script.FailCallAt(1, RPC_E_SERVERFAULT);
  for (const HRESULT expected : {S_OK, RPC_E_SERVERFAULT, S_OK}) EXPECT_EQ(session.Send(kCompanyQuery), expected);

  host->script.Before("AppInfo.get_IsAccessAllowed", [&] { host->accessAllowed = false; });
  VARIANT_BOOL allowed = VARIANT_TRUE;
  EXPECT_EQ(session.appInfo->get_IsAccessAllowed(&allowed), S_OK);
  EXPECT_EQ(allowed, VARIANT_FALSE);
}

TEST(InProcessHost, OffersOnlyTheChosenGenerationsInterfacesAndClasses) {
  const StandIn::InProcessHost host;
  const Session session;
  const IID generations[] = {IID_SDKRequestProcessor, IID_SDKRequestProcessor2, IID_SDKRequestProcessor3,
                             IID_SDKRequestProcessor4, IID_SDKRequestProcessor5};
  ComPtr<IUnknown> object;
  for (host->generation = 1; host->generation <= 5; ++host->generation) {
    for (int asked = 1; asked <= 5; ++asked) {
      EXPECT_EQ(session.processor->QueryInterface(generations[asked - 1], object.PutVoid()),
                asked <= host->generation ? S_OK : E_NOINTERFACE);
    }
  }
  host->script.WithholdInterface(IID_IApp5, E_FAIL);
  EXPECT_EQ(session.application->QueryInterface(IID_IApp5, object.PutVoid()), E_FAIL);

  host->script.WithholdClass(CLSID_CoLocatorClient);
  EXPECT_EQ(Platform::CreateInstance(CLSID_CoLocatorClient, object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(Platform::CreateInstance(CLSID_OnlineRequestProcessor, object), REGDB_E_CLASSNOTREG);
  host->script.Offer(CLSID_OnlineRequestProcessor);
  EXPECT_EQ(Create<IOnlineRequestProcessor>(CLSID_OnlineRequestProcessor)->CloseConnection(), S_OK);
  EXPECT_EQ(host->script.Count("Online.CloseConnection"), 1u);
}

TEST(InProcessHost, TellsWhyAFileHasNoVersion) {
  const StandIn::InProcessHost host;
  const auto file = Testing::MakeScratchFolder() / "Books.fwc";
  const auto inspect = [&] {
    ComPtr<IDataFileInfo> info;
    return Create<IInstanceFinder>(CLSID_InstanceFinder)->GetDataFileInfo(Bstr(file.native()).Get(), info.Put());
  };
  EXPECT_EQ(inspect(), HRESULT(0x80040436));
  Testing::WriteFile(file, "no company file");
  EXPECT_EQ(inspect(), HRESULT(0x80040432));
  const auto held = Testing::HoldFile(file);
  EXPECT_EQ(inspect(), HRESULT(0x80040431));
}

}  // namespace
