#include "requestprocessor/support/fixture.h"
#include "support/text.h"

namespace {

using Testing::Repeated;

class Usage : public ProcessorTest {
 protected:
  void SetUp() override { client_.Connect(); }

  // Ends the session and begins the next. Empty when no record was sent.
  std::string UsageRecord() {
    Script().ForgetCalls();
    client_.End();
    const std::string record = Script().Count("RecordEvent") ? ArgumentsOf("RecordEvent")[1] : "";
    client_.Begin();
    return record;
  }
};

TEST_F(Usage, CountsEachKindOfRequestAndTheAverageSizes) {
  client_.End();
  client_.Preferences()->PutUnattendedModePref(umpRequired);
  client_.Begin();
  const auto send = [&](const std::string& elements, size_t requestSize, size_t responseSize) {
    std::string request = Messages(elements);
    request.resize(requestSize, ' ');
    host_->fixedResponse = std::wstring(responseSize, L'r');
    ASSERT_EQ(client_.Request(request), S_OK);
  };
  send("<CustomerAddRq/><InvoiceAddRq/><!-- c --><CustomerAddRq><InvoiceAddRq/></CustomerAddRq>", 200, 1000);
  send("<AccountAddRq/><ARRefundCreditCardAddRq/><customeraddrq/><NewRq/><WorkersCompCodeQueryRq/>", 300, 2001);
  send("<CustomerAddRq", 100, 0);
  Script().Fail("ProcessXMLRequest5", E_FAIL, L"", 1);
  client_.Request();
  client_.End();
  EXPECT_THAT(ArgumentsOf("RecordEvent"),
              ElementsAre("204", R"(SDKUsageTracking" APP_NAME="Ledger" APP_ID="id-1" APP_RUN_UNATTEND="1" )"
                                 R"(APP_ALLOW_SENSITIVE="0" APP_CERT_ISSUER="" APP_DEV_NAME="" APP_SERIAL_NUM="" )"
                                 R"(AVERAGE_REQUEST_SIZE="150" AVERAGE_RESPONSE_SIZE="750" )"
                                 R"(A9="1" A1="1" C26="2" I7="1" W3="1"  )"));
  client_.Begin();
  EXPECT_EQ(UsageRecord(), "");
}

TEST_F(Usage, ThatCouldNotBeSentGoesIntoTheNextRecord) {
  host_->fixedResponse = L"12345";
  client_.Request();
  Script().WithholdInterface(IID_ICompanyFile17);
  EXPECT_EQ(UsageRecord(), "");
  Script().Offer(IID_ICompanyFile17);

  client_.Request();
  Script().Fail("RecordEvent", E_FAIL, L"", 1);
  EXPECT_THAT(UsageRecord(), EndsWith(R"(AVERAGE_RESPONSE_SIZE="10" C12="2"  )"));
  EXPECT_THAT(UsageRecord(), EndsWith(R"(AVERAGE_RESPONSE_SIZE="0" C12="2"  )"));

  client_.Close();
  client_.Open(std::string(2000, 'n'));
  client_.Begin();
  client_.Request();
  EXPECT_EQ(UsageRecord().size(), 1023u);
}

TEST_F(Usage, LeavesOutARequestNestedTooDeeplyButForwardsIt) {
  host_->fixedResponse = L"ok";
  for (const size_t depth : {256, 257, 100'000}) {
    const std::string inner = Repeated("<a>", depth - 2) + Repeated("</a>", depth - 2);
    EXPECT_EQ(client_.Request(Messages("<HostQueryRq/>" + inner)), S_OK);
    EXPECT_EQ(client_.answer.ToAnsi(), "ok");
  }
  EXPECT_THAT(UsageRecord(), EndsWith(R"( H1="1"  )"));
}

}  // namespace
