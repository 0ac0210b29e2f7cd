#include "requestprocessor/host/host_session.h"

#include <gmock/gmock.h>

#include "requestprocessor/host/discovery.h"
#include "standin/in_process_host.h"

namespace {

using Platform::Bstr;

TEST(HostSession, GivesEachGenerationTheCertificateInItsOwnTerms) {
  const CallerCertificate caller = {CertificateState::Revoked,
                                    CallerTrust::WebConnector,
                                    Bstr(L"issuer"),
                                    Bstr(L"subject"),
                                    Bstr(L"serial"),
                                    Bstr(L"description"),
                                    10,
                                    20};
  const StandIn::InProcessHost standIn;
  Host host;
  ASSERT_TRUE(LocateHost(host));
  for (const int generation : {1, 2, 3, 4}) {
    standIn->generation = generation;
    HostSession session;
    ASSERT_EQ(session.Connect(*host.application), S_OK);
    ASSERT_EQ(session
                  .OpenFile(*host.application, {Bstr(StandIn::kDemoCompanyFile).Get(), fwFileOpenDoNotCare,
                                                Bstr(L"id").Get(), Bstr(L"name").Get(), caller, nullptr})
                  .hr,
              S_OK);
    std::string arguments;
    for (const std::string& argument : standIn->script.Calls().back().arguments) arguments += argument + " ";
    EXPECT_THAT(arguments,
                testing::HasSubstr(generation < 3 ? " id description 2 10 20 issuer subject serial 2 "
                                                  : " id name 4 10 20 issuer subject serial description 2 "));
  }
}

}  // namespace
