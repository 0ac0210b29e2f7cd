// Whole sessions against fww.exe in its own process.

#include "platform/com_apartment.h"
#include "requestprocessor/support/client.h"
#include "standin/installation.h"
#include "support/files.h"
#include "support/process.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

// Japanese, Greek and a character beyond the basic plane: no ANSI code page has them all.
const std::string kForeign = "\xE5\xB8\xB3\xCE\xA9\xF0\x9F\x93\x92";

std::string Output(const std::filesystem::path& program, const Testing::Arguments& arguments) {
  Testing::ChildProcess process(program, arguments);
  EXPECT_EQ(process.Wait(), 0u) << process.Output();
  return process.Output();
}

TEST(EndToEnd, ASessionFromCppPassesAnyTextThroughAndReportsItsUsage) {
  Testing::WriteFile(std::filesystem::path(StandIn::kCommonFilesFolder) / "fwsdk.ini", "[Log]\nLevel=DEBUG\n");
  const Platform::ComApartment apartment;
  Client client;
  client.Connect();
  ASSERT_EQ(client.Request(Messages("<CompanyQueryRq requestID='" + kForeign + "'/>")), S_OK);
  EXPECT_THAT(Utf8(client.answer.View()), HasSubstr("<CompanyQueryRs requestID=\"" + kForeign + "\""));
  EXPECT_EQ(client.Request("no XML"), Sdk::kParseError);

  Platform::SafeArray versions;
  EXPECT_EQ(client->get_FWXMLVersionsForSession(client.ticket.Get(), versions.Put()), S_OK);
  EXPECT_THAT(versions.Texts(), Contains(L"13.0"));
  EXPECT_EQ(client.Subscribe(), S_OK);
  EXPECT_EQ(client.End(), S_OK);
  EXPECT_EQ(client.Close(), S_OK);

  EXPECT_THAT(Testing::ReadFile(std::wstring(StandIn::kDemoCompanyFile) + StandIn::kUsageFileSuffix),
              HasSubstr(" C12=\"1\" "));
  EXPECT_THAT(LogLines(),
              testing::IsSupersetOf({"D During this session processed 2 requests.", "D End Session finished OK."}));
}

TEST(EndToEnd, AScriptGetsAnswersPreferencesAndErrorDescriptions) {
  // Wine's VBScript has no ChrW.
  SetEnvironmentVariableW(L"FOREIGN", Bstr(kForeign).Get());
  const auto script = Testing::MakeScratchFolder() / "session.vbs";
  Testing::WriteFile(script, R"vbs(
Set processor = CreateObject("FWXMLRP2.RequestProcessor")
processor.OpenConnection "", "Script"
Set preferences = processor.AuthPreferences
preferences.PutIsReadOnly True
ticket = processor.BeginSession2("C:\Company\Demo.fwc", 2)
foreign = Left(CreateObject("WScript.Shell").ExpandEnvironmentStrings("%FOREIGN%"), 4)
If InStr(foreign, "?") + InStr(foreign, "%") > 0 Then WScript.Echo "mangled on the way in"
response = processor.ProcessRequest(ticket, "<FWXML><FWXMLMsgsRq><HostQueryRq requestID='" & foreign & "'/></FWXMLMsgsRq></FWXML>")
If InStr(response, """" & foreign & """") > 0 Then WScript.Echo "unchanged"
If preferences.GetIsReadOnly(ticket) Then WScript.Echo "read-only"
On Error Resume Next
processor.ProcessRequest "wrong", ""
WScript.Echo Hex(Err.Number) & " " & Err.Description
processor.EndSession ticket
processor.CloseConnection
)vbs");
  EXPECT_EQ(Output("cscript.exe", {"//nologo", script.string()}),
            "unchanged\nread-only\n8004040D The ticket parameter is invalid.\n");
}

TEST(EndToEnd, TheExamplesWork) {
  const auto examples = std::filesystem::absolute(FW_TEST_SOURCE_DIR "/../../../examples");
  EXPECT_THAT(Output("cmd.exe", {"/c", (examples / "demo.cmd").lexically_normal().string(),
                                 Testing::BuiltFile("example_client.exe").string(), kDemoFile}),
              testing::AllOf(HasSubstr("<CompanyName>Demo Company</CompanyName>"),
                             HasSubstr("<SupportedFWXMLVersion>13.0</SupportedFWXMLVersion>"),
                             HasSubstr("Connection closed by app named 'VBScript example'")));
}

}  // namespace
