// A client's thread dispatches messages while it waits for the host, and a handler may then do anything to the object.

#include <algorithm>
#include <functional>
#include <set>

#include "requestprocessor/support/fixture.h"

namespace {

class NestedCall : public ProcessorTest {
 protected:
  // Runs the handler inside the next host call of that name.
  void During(const std::string& call, std::function<void()> handler) {
    Script().Before(call, [handler = std::make_shared<std::function<void()>>(std::move(handler))] {
      if (*handler) std::exchange(*handler, nullptr)();
    });
  }

  // Whatever the answers are. Unlike the fixture's client it keeps no reference of its own.
  void UseEverything(FWXMLRPConnectionType type) {
    Platform::Bstr ticket, response;
    Platform::SafeArray versions;
    VARIANT_BOOL flag = VARIANT_FALSE;
    const std::function<void()> steps[] = {
        [&] { client_.Open2(type); },
        [&] { client_->BeginSession2(Bstr(kDemoFile).Get(), fwFileOpenDoNotCare, ticket.Put()); },
        [&] { client_->ProcessRequest(ticket.Get(), Bstr(Messages("<HostQueryRq/>")).Get(), response.Put()); },
        [&] { client_->get_FWXMLVersionsForSession(ticket.Get(), versions.Put()); },
        [&] { client_.Preferences()->GetIsReadOnly(ticket.Get(), &flag); },
        [&] { client_.End(); },
        [&] { client_.Close(); },
    };
    for (const auto& step : steps) {
      if (client_.processor) step();
    }
  }
};

TEST_F(NestedCall, ClosingOrReleasingInsideAnyHostCallLeavesNothingBehind) {
  Script().Offer(CLSID_RemoteRequestProcessor);
  const std::function<void()> handlers[] = {[&] { client_.Close(); }, [&] { client_.processor.Reset(); }};
  for (const auto type : {localFWD, remoteFWD}) {
    Restart();
    UseEverything(type);
    const Texts calls = TakeCalls();
    for (const std::string& call : std::set(calls.begin(), calls.end())) {
      for (const auto& handler : handlers) {
        SCOPED_TRACE(call);
        Restart();
        During(call, [&] {
          handler();
          EXPECT_TRUE(host_->liveObjects > 0 || call.ends_with(".Create")) << "the called object is gone";
        });
        UseEverything(type);
        EXPECT_EQ(host_->liveObjects, 0);
        EXPECT_FALSE(host_->openFile);
      }
    }
  }
}

TEST_F(NestedCall, CannotCloseAConnectionWhoseSessionIsBeginning) {
  client_.Open();
  During("SDKOpenFile4", [&] { EXPECT_EQ(client_.Close(), RPC_E_CALL_REJECTED); });
  EXPECT_EQ(client_.Begin(), S_OK);
  EXPECT_EQ(client_.Request(), S_OK);
}

TEST_F(NestedCall, AServerFaultAfterTheClientClosedTheConnectionBreaksItAndLeavesNothingForTheRelease) {
  client_.Connect();
  During("ProcessXMLRequest5", [&] { EXPECT_EQ(client_.Close(), S_OK); });
  Script().Fail("ProcessXMLRequest5", RPC_E_SERVERFAULT);
  EXPECT_EQ(client_.Request(), Sdk::kInternalError);
  EXPECT_EQ(client_.Begin(), Sdk::kInternalError);
  EXPECT_EQ(client_.Close(), S_OK);
  EXPECT_EQ(client_.Close(), Sdk::kNoConnection);

  // The release tears nothing down, so the log stays open at its level until a connection is closed again.
  Configure("[Log]\nLevel=DEBUG\n");
  const Texts lines = LogLines();
  client_.processor.Reset();
  EXPECT_EQ(LogLines(), lines);
  EXPECT_EQ(std::ranges::count(lines, "I ========== Ended Connection =========="), 2);
  EXPECT_EQ(std::ranges::count(lines, "I \"EndSession\" has not been called."), 1);
  EXPECT_THAT(lines, Not(Contains("I \"CloseConnection\" has not been called.")));
  EXPECT_EQ(host_->liveObjects, 0);
  EXPECT_FALSE(host_->openFile);
  client_ = Client();
  client_.Open();
  EXPECT_THAT(LogLines(), Not(Contains(StartsWith("D "))));
}

TEST_F(NestedCall, AnEndSessionDuringWhichTheConnectionBrokeStillMakesTheNextSessionWait) {
  client_.Connect();
  Script().Fail("ProcessXMLRequest5", RPC_E_SERVERFAULT);
  During("get_UsageSink", [&] { EXPECT_EQ(client_.Request(), Sdk::kInternalError); });
  EXPECT_EQ(client_.End(), S_OK);
  EXPECT_EQ(client_.Close(), S_OK);
  Script().StopInterfering();

  client_.Open();
  EXPECT_EQ(client_.Begin(), S_OK);
  EXPECT_THAT(Waits(), ElementsAre(500));
}

TEST_F(NestedCall, CanSendARequestInsideAnother) {
  client_.Connect();
  During("ProcessXMLRequest5", [&] { EXPECT_EQ(client_.Request(Messages("<HostQueryRq/>")), S_OK); });
  Platform::Bstr response;
  EXPECT_EQ(client_->ProcessRequest(client_.ticket.Get(), Bstr(Messages("<CompanyQueryRq/>")).Get(), response.Put()),
            S_OK);
  EXPECT_THAT(client_.answer.ToAnsi(), HasSubstr("<HostQueryRs"));
  EXPECT_THAT(response.ToAnsi(), HasSubstr("<CompanyQueryRs"));
}

TEST_F(NestedCall, NeverSendsARequestToTheFileOfTheNextSession) {
  const std::string other = "C:\\Company\\Other.fwc";
  StandIn::WriteCompanyFile(other, {});
  client_.Connect();
  const Platform::Bstr ticket(client_.ticket.View());
  During("get_CompanyFileIsOpen", [&] {
    EXPECT_EQ(client_.End(), S_OK);
    EXPECT_EQ(client_.Begin(other), S_OK);
  });
  EXPECT_EQ(client_->ProcessRequest(ticket.Get(), Bstr(Messages("")).Get(), client_.answer.Put()), Sdk::kInvalidTicket);
  EXPECT_EQ(Script().Count("ProcessXMLRequest5"), 0u);
}

}  // namespace
