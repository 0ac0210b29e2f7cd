#include <functional>
#include <regex>

#include "platform/text.h"
#include "requestprocessor/support/fixture.h"
#include "support/files.h"

namespace {

// A text from a client or the host that would make entries of its own if it reached the log as it is, and the visible
// form that it must take there instead.
struct Hostile {
  const char* what;
  std::string text;
  std::string shown;
};

const std::string kEntry = "20260102.030405\tE\t4242\tRequestProcessor\tForged entry";
const std::string kShownEntry = R"(20260102.030405\tE\t4242\tRequestProcessor\tForged entry)";

const Hostile kHostile[] = {
    {"CR LF", "Evil\r\n" + kEntry, R"(Evil\r\n)" + kShownEntry},
    {"LF", "Evil\n" + kEntry, R"(Evil\n)" + kShownEntry},
    {"CR", "Evil\r" + kEntry, R"(Evil\r)" + kShownEntry},
    {"TAB", "Evil\t4242\tForged field", R"(Evil\t4242\tForged field)"},
    {"ESC and DEL", "Evil\x1b[2J\x7f", R"(Evil\x1b[2J\x7f)"},
    {"other controls", "Evil\x01\x08\x0b\x0c\x1f", R"(Evil\x01\x08\x0b\x0c\x1f)"},
};

std::wstring Wide(const std::string& text) { return Platform::ToWide(text, CP_UTF8); }

// The log without what differs from one run to the next.
std::string Masked(const std::string& log) {
  const std::regex time(R"((^|\n)\d{8}\.\d{6}\t)");
  const std::regex duration(R"(took \d+\.\d+ seconds)");
  return std::regex_replace(std::regex_replace(log, time, "$1TIME\t"), duration, "took SOME seconds");
}

class HostileText : public ProcessorTest {
 protected:
  struct Scenario {
    const char* what;
    std::function<void(const std::string& text)> run;
    // A value in an INI file ends at the line's end.
    bool holdsLineEnds = true;
  };

  std::string LogOf(const Scenario& scenario, const std::string& text) {
    Configure("[Log]\nLevel=VERBOSE\n");
    Restart();
    scenario.run(text);
    // Ends whatever the scenario left open, which is logged too.
    client_ = Client();
    host_->product = {};
    return Masked(Testing::ReadFile(kSdkFolder / "fwsdklog.txt"));
  }
};

// A hostile text must be logged exactly as its visible form would be: on the lines where it belongs, and on no others.
// The client's own last-error text still gives the host's words as the host wrote them.
TEST_F(HostileText, IsLoggedAsItsVisibleForm) {
  const std::string folder = "C:\\Company\\";
  const Scenario scenarios[] = {
      {"application id and name",
       [&](const std::string& text) {
         client_->OpenConnection(Bstr(text).Get(), Bstr(text).Get());
         client_.Close();
       }},
      {"company file name",
       [&](const std::string& text) {
         client_.Open();
         // Without a host at hand the file is asked about first, and with one it is checked against that.
         Script().Fail("SmartGetFenwold", E_FAIL);
         client_.Begin(folder + text + ".fwc");
         Script().StopInterfering();
         client_.Begin2(folder + text + ".fwc");
       }},
      {"company file that the host has open",
       [&](const std::string& text) {
         UserOpens(Wide(folder + text + ".fwc"));
         client_.Open();
         client_.Begin(kDemoFile);
         client_.Begin("");
         client_.Request();
       }},
      {"flavor that the host reports",
       [&](const std::string& text) {
         host_->product.flavor = Wide(text);
         UserOpens(kDemoFile);
         client_.Open();
         Script().Fail("SmartGetFenwold", E_FAIL);
         client_.Begin(kDemoFile);
       }},
      {"host's description of a failed request",
       [&](const std::string& text) {
         client_.Connect();
         Script().Fail("ProcessXMLRequest5", 0x80042593, Wide(text));
         client_.Request();
         EXPECT_THAT(client_.LastError(), EndsWith(", " + text));
       }},
      {"host's description of a failed session",
       [&](const std::string& text) {
         client_.Open();
         Script().Fail("Initialize", E_FAIL, Wide(text), 1);
         client_.Begin();
         EXPECT_THAT(client_.LastError(), EndsWith("ERROR: " + text));
         Script().Fail("SDKOpenFile4", E_FAIL, Wide(text), 1);
         client_.Begin();
         EXPECT_THAT(client_.LastError(), EndsWith(", " + text));
       }},
      {"host's description of a failed subscription",
       [&](const std::string& text) {
         client_.Open();
         Script().Fail("ProcessSubscription", E_FAIL, Wide(text));
         client_.Subscribe();
       }},
      {"application name that fwsdk.ini gives",
       [&](const std::string& text) {
         Configure("[Log]\nLevel=VERBOSE\n[Test]\nForceFWOE=Y\nForceFWOEOverrideAppName=" + text + "\n");
         client_.Open();
       },
       false},
  };
  for (const Scenario& scenario : scenarios) {
    for (const Hostile& hostile : kHostile) {
      if (!scenario.holdsLineEnds && hostile.text.find_first_of("\r\n") != std::string::npos) continue;
      SCOPED_TRACE(testing::Message() << scenario.what << " with " << hostile.what);
      const std::string visible = LogOf(scenario, hostile.shown);
      EXPECT_THAT(visible, HasSubstr(hostile.shown));
      EXPECT_EQ(LogOf(scenario, hostile.text), visible);
    }
  }
}

}  // namespace
