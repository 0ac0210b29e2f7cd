// A host that fails at any moment or dies, and a client that leaves without a word.

#include <clocale>
#include <span>

#include "platform/com_apartment.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "requestprocessor/support/fixture.h"
#include "soak/footprint.h"
#include "standin/installation.h"
#include "support/files.h"
#include "support/process.h"

namespace {

// One of the ways in which a session reaches a host.
struct Route {
  const char* name;
  FWXMLRPConnectionType type;
  int generation;
  bool hasLocator;

  friend std::ostream& operator<<(std::ostream& out, const Route& route) { return out << route.name; }
};

constexpr Route kRoutes[] = {
    {"Locator", localFWD, 5, true},         {"Finders", localFWD, 3, false}, {"WithUi", localFWDLaunchUI, 2, true},
    {"Oldest", localFWDLaunchUI, 1, false}, {"Remote", remoteFWD, 5, true},
};

struct Fault {
  HRESULT code;
  // How many calls in a row give it.
  size_t calls;
};

// A host that refuses, dies, crashes in a method, or claims success and delivers nothing.
constexpr Fault kFaults[] = {
    {E_FAIL, 1}, {__HRESULT_FROM_WIN32(RPC_S_CALL_FAILED), 500}, {RPC_E_SERVERFAULT, 1}, {S_FALSE, 1}};

// The short form takes turns among the three failures.
std::span<const Fault> FaultsFor(size_t call) {
  return IsFullLength() ? std::span(kFaults) : std::span<const Fault>(&kFaults[call % 3], 1);
}

class FailingHost : public ProcessorTest, public testing::WithParamInterface<Route> {
 protected:
  FailingHost() {
    host_->generation = GetParam().generation;
    if (!GetParam().hasLocator) Script().WithholdClass(CLSID_CoLocatorClient);
    Script().Offer(CLSID_RemoteRequestProcessor);
    // The host's error information names its ProgID, and Wine leaks a key whenever it finds none.
    const std::wstring key = L"CLSID\\" + Platform::GuidText(CLSID_HostApplication) + L"\\ProgID";
    EXPECT_EQ(Platform::WriteRegistryText(HKEY_CLASSES_ROOT, key, nullptr, L"StandIn.Application"), ERROR_SUCCESS);
  }

  // Carries on after a failure, as a careless client does. True when the request was answered.
  bool RunSession() {
    host_->Stop();
    Script().ForgetCalls();
    client_.Open2(GetParam().type);
    client_.Preferences()->PutIsReadOnly(VARIANT_FALSE);
    client_.Begin2(kDemoFile, fwFileOpenSingleUser);
    const bool answered = client_.Request() == S_OK;
    EXPECT_EQ(Utf8(client_.answer.View()).find("<CompanyQueryRs") != std::string::npos, answered);

    VARIANT_BOOL readOnly = VARIANT_FALSE;
    client_.Preferences()->GetIsReadOnly(client_.ticket.Get(), &readOnly);
    client_->get_FWXMLVersionsForSession(client_.ticket.Get(), Platform::SafeArray().Put());
    client_->get_FWXMLVersionsForSubscription(Platform::SafeArray().Put());
    client_.Subscribe();
    client_.End();
    client_.Close();
    EXPECT_EQ(host_->liveObjects, 0);
    // The size of these two depends on the clock.
    client_.ticket.Reset();
    Waits() = std::vector<DWORD>();
    return answered;
  }

  void FailAndRecover(size_t call, Fault fault) {
    for (size_t next = 0; next < fault.calls; ++next) Script().FailCallAt(call + next, fault.code, L"Host's words.");
    RunSession();
    EXPECT_GT(Script().Calls().size(), call);
    Script().StopInterfering();
    EXPECT_TRUE(RunSession());
  }
};

TEST_P(FailingHost, EachCallFailsInTurn) {
  ASSERT_TRUE(RunSession());
  const Texts calls = Script().CallNames();
  const auto failEachCall = [&] {
    for (size_t call = 0; call < calls.size(); ++call) {
      for (const Fault fault : FaultsFor(call)) {
        // COM itself relies on a class factory's word.
        if (SUCCEEDED(fault.code) && calls[call].ends_with(".Create")) continue;
        SCOPED_TRACE(Platform::Format("%s gives %#lx", calls[call].c_str(), fault.code));
        FailAndRecover(call, fault);
      }
    }
  };
  EXPECT_EQ(GrowthOver(Rounds(1, 3), failEachCall), kNoGrowth);
}

INSTANTIATE_TEST_SUITE_P(, FailingHost, testing::ValuesIn(kRoutes), testing::PrintToStringParamName());

// fww.exe, once the locator can see it.
Testing::ChildProcess StartHost() {
  Testing::ChildProcess host(std::filesystem::path(StandIn::kProgramFolder) / StandIn::kHostProgram, {});
  Platform::ComPtr<IUnknown> active;
  while (GetActiveObject(CLSID_HostApplication, nullptr, active.Put()) != S_OK &&
         WaitForSingleObject(host.Handle(), 10) == WAIT_TIMEOUT) {
  }
  return host;
}

TEST(KilledHost, GivesAnErrorAndANewConnectionWorks) {
  CONTINUE_IN_FRESH_PROCESS();
  const Platform::ComApartment apartment;
  Client client;
  const auto loseHost = [&] {
    Testing::ChildProcess host = StartHost();
    client.Connect();
    EXPECT_EQ(client.Request(), S_OK);
    host.Kill();
    EXPECT_EQ(client.Request(), Sdk::kInvalidTicket);
    client.End();
    EXPECT_EQ(client.Request(), Sdk::kNoSession);
    EXPECT_EQ(client.Close(), S_OK);
  };
  // Wine keeps pipes, events and memory for every server process that it has met, with or without the module.
  // FailingHost checks those kinds of leak for a host that dies. Any other kind of handle would be ours.
  loseHost();
  std::map<std::string, int64_t> kinds = HandlesByKind();
  EXPECT_EQ(GrowthOver(Rounds(1, 25), loseHost).runTimeBytes, 0);
  for (const auto& [kind, count] : HandlesByKind()) {
    const bool isWines = kind == "Event" || kind == "File";
    EXPECT_TRUE(isWines || count <= kinds[kind]) << kind << ": " << kinds[kind] << " before, " << count << " after";
  }
}

std::string Surroundings() {
  return Platform::Format("%s %s %lu %d", std::filesystem::current_path().string().c_str(), setlocale(LC_ALL, nullptr),
                          GetThreadLocale(), AreFileApisANSI());
}

CHILD_ROLE(LeavesInMidSession) {
  std::filesystem::current_path(Testing::MakeScratchFolder());
  EXPECT_TRUE(setlocale(LC_ALL, "German"));
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT));
  const std::string surroundings = Surroundings();

  CoInitialize(nullptr);
  static Client client;
  client.Connect();
  EXPECT_EQ(client.Request(), S_OK);
  EXPECT_EQ(Surroundings(), surroundings);

  const std::string& way = arguments[0];
  if (way == "ExitProcess") ExitProcess(testing::Test::HasFailure());
  if (way == "never released") (void)client.processor.Detach();
  if (way != "released at exit") CoUninitialize();
  return 0;
}

TEST(LeavingClient, ExitsCleanlyWithItsFolderAndLocaleUntouched) {
  CONTINUE_IN_FRESH_PROCESS();
  const Platform::ComApartment apartment;
  for (const char* way : {"ExitProcess", "never released", "released at exit", "released after CoUninitialize"}) {
    const Testing::ChildProcess host = StartHost();
    Testing::ChildProcess client = Testing::StartChildRole("LeavesInMidSession", {way});
    EXPECT_EQ(client.Wait(), 0u) << way;
    EXPECT_EQ(client.Output(), "") << way;
  }
}

}  // namespace
