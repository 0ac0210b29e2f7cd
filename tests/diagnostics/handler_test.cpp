#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <tuple>

#include "diagnostics/log_to_file_handler.h"
#include "diagnostics/test_engine.h"
#include "fileaccess/crt_shims.h"
#include "support/files.h"
#include "support/message_box.h"

namespace Util {
namespace {

using testing::ElementsAre;
using Testing::Publish;
using Testing::ReadFile;
using Testing::Texts;

// The log with "PID" and "TIME" for those parts of each line, when they have the right form.
std::string ReadLog(const std::filesystem::path& path, DWORD process = GetCurrentProcessId()) {
  std::string log = ReadFile(path);
  const std::string before = ": " + std::to_string(process) + ": ";
  const testing::Matcher<std::string> isTime = testing::MatchesRegex(R"(\w\w\w \w\w\w .\d \d\d:\d\d:\d\d)");
  for (size_t at = 0; (at = log.find(before, at)) != log.npos; ++at) {
    if (isTime.Matches(log.substr(at + before.size(), 19))) log.replace(at, before.size() + 19, ": PID: TIME");
  }
  return log;
}

AttributeSet Attributes(std::initializer_list<std::pair<const char*, const char*>> values) {
  AttributeSet attributes;
  for (const auto& [name, value] : values) attributes.Set(name, value);
  return attributes;
}

struct Handlers : testing::Test {
  Testing::TestEngine engine;
  const std::filesystem::path logs = engine.folder / "logs";
};

TEST_F(Handlers, TheDefaultsLogWarningsAndChecks) {
  engine.withDefaults = true;
  engine.Start();
  Publish("quiet", LVL_INFO_SUMMARY);
  Publish("quiet", LVL_NA, DUMP);
  Publish("two\nlines", LVL_WARNING);
  for (const OpsEventType type : {CHECKPOINT, ASSERT, VERIFY}) Publish("100%s", LVL_NA, type);
  Publish("twice", LVL_ERROR, SEND_ERROR);
  EXPECT_THAT(ReadLog(logs / "Ops.log"),
              "spooler.cpp (57) :  MESSAGE: PID: TIME LVL_WARNING--two\r\nlines\r\n"
              "spooler.cpp (57) :  CHECKPOINT: PID: TIME 100%s\r\n"
              "spooler.cpp (57) :  ASSERT: PID: TIME 100%s\r\n"
              "spooler.cpp (57) :  VERIFY: PID: TIME 100%s\r\n"
              "spooler.cpp (57) :  SEND_ERROR: PID: TIME LVL_ERROR--twice\r\n"
              "spooler.cpp (57) :  SEND_ERROR: PID: TIME LVL_ERROR--twice\r\n");
}

TEST_F(Handlers, ALogIsRotatedOnceThroughFiveGenerationsUnlessItIsInUse) {
  const Texts kSuffixes = {"", ".old1", ".old2", ".old3", ".old4", ".old5"};
  for (const std::string& suffix : kSuffixes) Testing::WriteFile(logs / ("a.log" + suffix), "was" + suffix);
  SetFileAttributesW((logs / "a.log.old5").c_str(), FILE_ATTRIBUTE_READONLY);
  Testing::WriteFile(logs / "busy.log", "was ");
  const auto user = Testing::HoldFile(logs / "busy.log", FILE_SHARE_WRITE | FILE_SHARE_READ | FILE_SHARE_DELETE);

  engine.Start();
  for (const char* message : {"one", "two"}) {
    engine.Subscribe(
        "<LOG_TO_FILE file_name='a.log' strip_source_info='TRUE'><FUNC_NAME_FILTER regexp='Spool'/></LOG_TO_FILE>"
        "<LOG_TO_FILE file_name='busy.log' strip_source_info='true'/>");
    Publish(message);
  }
  Texts contents;
  for (const std::string& suffix : kSuffixes) contents.push_back(ReadFile(logs / ("a.log" + suffix)));
  EXPECT_THAT(contents, ElementsAre("one\r\ntwo\r\n", "was", "was.old1", "was.old2", "was.old3", "was.old4"));
  EXPECT_FALSE(exists(logs / "a.log.old6"));
  EXPECT_EQ(ReadFile(logs / "busy.log"), "was one\r\ntwo\r\n");
}

TEST_F(Handlers, ALogNameIsPlacedByItsFormAndAFullPathSharesItsHandler) {
  CONTINUE_IN_FRESH_PROCESS();
  current_path(engine.folder);
  const OpsLogToFileMessageHandler withoutContext(Attributes({{"file_name", "early.log"}}));
  engine.Start();
  for (const char* name : {"", "sub\\b.log", ".\\c.log", "Q:\\nowhere\\d.log"})
    OpsLogToFileMessageHandler(Attributes({{"file_name", name}})).Handle({DUMP, LVL_NA, FW_HERE, ""});
  for (const char* path : {"early.log", "logs/Noname.log", "logs/sub/b.log", "c.log"})
    EXPECT_TRUE(exists(engine.folder / path)) << path;

  const std::string shared = "<LOG_TO_FILE strip_source_info='true' file_name='" + (logs / "e.log").string() + "'/>";
  engine.Subscribe(shared + shared);
  Publish("once");
  EXPECT_EQ(ReadFile(logs / "e.log"), "once\r\n");
}

TEST_F(Handlers, AreTheSameForTheirExactTypeNameAndEqualAttributes) {
  const std::tuple<const char*, AttributeSet, AttributeSet, bool> kCases[] = {
      {"ALERT_USER", Attributes({{"message", "Call us"}}), Attributes({{"message", "CALL US"}}), true},
      {"ALERT_USER", Attributes({{"message", "Call us"}}), {}, false},
      {"BEEP", Attributes({{"frequency", "0"}}), Attributes({{"frequency", "256Hz"}, {"duration", "150"}}), true},
      {"BEEP", {}, Attributes({{"duration", "151"}}), false},
      {"BREAK", {}, {}, true},
      {"break", {}, {}, false},
      {"FAIL", Attributes({{"message", "Bye"}}), Attributes({{"message", "bye"}}), true},
      {"FAIL", {}, {}, false},
      {"LOG_TO_DEBUG_OUTPUT", {}, {}, true},
  };
  for (const auto& [type, first, second, same] : kCases)
    EXPECT_EQ(OpsMessageHandlerManager::Instance().CreateHandler(type, first)->IsSame(type, second), same) << type;
}

TEST_F(Handlers, TheDebuggerGetsOneBoundedLine) {
  static Texts lines;
  void* const debugger = AddVectoredExceptionHandler(TRUE, [](EXCEPTION_POINTERS* raised) -> LONG {
    if (raised->ExceptionRecord->ExceptionCode == DBG_PRINTEXCEPTION_C)
      lines.emplace_back(reinterpret_cast<const char*>(raised->ExceptionRecord->ExceptionInformation[1]));
    return EXCEPTION_CONTINUE_SEARCH;
  });
  engine.Start();
  engine.Subscribe("<BEEP duration='1'/><LOG_TO_DEBUG_OUTPUT/>");
  Publish("low");
  Publish(std::string(40000, 'x'), LVL_NA, DUMP);
  RemoveVectoredExceptionHandler(debugger);

  std::string cut = "src\\print\\spooler.cpp (57) :  DUMP: ";
  cut.resize(32765, 'x');
  EXPECT_THAT(lines, ElementsAre("src\\print\\spooler.cpp (57) :  MESSAGE: LVL_WARNING--low\n", cut + '\n'));
}

TEST_F(Handlers, AnAlertShowsTheEventAndOffersABreakOnceAnyHandlerAsksForIt) {
  CONTINUE_IN_FRESH_PROCESS();
  const std::string kPlace = "\nFunction: Spool\nSignature: bool Spool(int)\nFile: src\\print\\spooler.cpp\nLine: 57\n";
  const auto alert = [](int button, OpsEventLevel level, OpsEventType type) {
    const Testing::MessageBoxUser user(button);
    const bool breakRequested = Publish("Oh", level, type);
    return (breakRequested ? "BREAK " : "") + user.Seen().at(0).title + user.Seen().at(0).text;
  };
  engine.Start();
  engine.Subscribe("<ALERT_USER message='Call us'/>");
  EXPECT_EQ(alert(IDOK, LVL_SEVERE_ERROR, MESSAGE), "Alert!Severe Error: Oh" + kPlace + "Call us");
  EXPECT_EQ(alert(IDOK, LVL_NA, MESSAGE), "Alert!MESSAGE Event: Oh" + kPlace + "Call us");

  engine.Subscribe("<ALERT_USER/><ALERT_USER show_break_button='true'><ANY/></ALERT_USER>");
  const std::string kOffer = kPlace + "Do you want to break into the debugger?";
  EXPECT_EQ(alert(IDYES, LVL_ERROR, ASSERT), "BREAK Alert!Assertion Failed: Oh" + kOffer);
  EXPECT_EQ(alert(IDNO, LVL_NA, VERIFY), "Alert!Runtime Check Failed: Oh" + kOffer);
}

// The values of each line of the log below, taken apart by the line's own quotes and commas alone; a line of no known
// shape stands as it is.
std::vector<Texts> FieldsOfLines(const std::string& log) {
  const std::regex kShapes[] = {
      std::regex(R"re(,_FWfopen, Original,"([^"]*)",Redirected ,"([^"]*)" ,mode, (\w*),  source, (.*),line, (\d+))re"),
      std::regex(R"re(,_FW_findfirst\("([^"]*)"\); w/ _finddata32_t \*fileinfo on line (.*)-(\d+))re"),
      std::regex(R"re(Error in EVENT_TYPE_FILTER: "([^"]*)" is not a valid event type)re"),
  };
  std::vector<Texts> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.empty()) continue;
    std::smatch fields;
    const auto shape =
        std::ranges::find_if(kShapes, [&](const auto& shape) { return regex_match(line, fields, shape); });
    lines.push_back(shape == std::end(kShapes) ? Texts{line} : Texts(fields.begin() + 1, fields.end()));
  }
  return lines;
}

TEST_F(Handlers, ACallersTextCannotBreakAnEventsLine) {
  const std::string entry = "fileaccreplace (99) :  MESSAGE: 4242: Sat Jan 02 03:04:05 LVL_ERROR--Forged";
  const struct {
    std::string text;
    std::string shown;
    // XML can hold no other control characters, not even as references.
    std::string inXml;
  } kTexts[] = {
      {"a\r\n" + entry, R"(a\r\n)" + entry, "a&#13;&#10;" + entry},
      {"a\n" + entry, R"(a\n)" + entry, "a&#10;" + entry},
      {"a\tb", R"(a\tb)", "a&#9;b"},
      {"a\x1b[2J\x7f\x01", R"(a\x1b[2J\x7f\x01)", ""},
      // Each would otherwise close its field early and give the line fields of its own.
      {R"(a",Redirected ,"C:\evil.ini" ,mode, w,  source, x.cpp,line, 1)",
       R"(a\x22,Redirected ,\x22C:\evil.ini\x22 ,mode, w,  source, x.cpp,line, 1)",
       R"(a",Redirected ,"C:\evil.ini" ,mode, w,  source, x.cpp,line, 1)"},
      {R"(a"); w/ _finddata32_t *fileinfo on line x.cpp-1)", R"(a\x22); w/ _finddata32_t *fileinfo on line x.cpp-1)",
       R"(a"); w/ _finddata32_t *fileinfo on line x.cpp-1)"},
  };
  engine.Start();
  std::string expected;
  std::vector<Texts> expectedFields;
  for (const auto& [text, shown, inXml] : kTexts) {
    std::string subscriptions =
        "<LOG_TO_FILE file_name='calls.log' strip_source_info='true'><EVENT_TYPE_FILTER type='MESSAGE'/></LOG_TO_FILE>";
    if (!inXml.empty()) {
      subscriptions += "<LOG_TO_FILE file_name='unused.log'><EVENT_TYPE_FILTER type='" + inXml + "'/></LOG_TO_FILE>";
      expected += "Error in EVENT_TYPE_FILTER: \"" + shown + "\" is not a valid event type\r\n\r\n";
      expectedFields.push_back({shown});
    }
    engine.Subscribe(subscriptions);

    const std::string path = "C:\\nowhere\\" + text;
    const std::string shownPath = "C:\\nowhere\\" + shown;
    EXPECT_EQ(_FWfopen(path.c_str(), "r", text.c_str(), 42), nullptr);
    _finddata32_t found;
    EXPECT_EQ(_FW_findfirst(path.c_str(), &found, text.c_str(), 42), -1);
    expected += ",_FWfopen, Original,\"" + shownPath + "\",Redirected ,\"" + shownPath + "\" ,mode, r,  source, " +
                shown + ",line, 42\r\n";
    expected += ",_FW_findfirst(\"" + shownPath + "\"); w/ _finddata32_t *fileinfo on line " + shown + "-42\r\n";
    expectedFields.push_back({shownPath, shownPath, "r", shown, "42"});
    expectedFields.push_back({shownPath, shown, "42"});
  }
  const std::string log = ReadFile(logs / "calls.log");
  EXPECT_THAT(FieldsOfLines(log), testing::ElementsAreArray(expectedFields));
  EXPECT_EQ(log, expected);
}

CHILD_ROLE(FatalError) {
  Testing::TestEngine engine;
  engine.withDefaults = true;
  engine.Start();
  std::puts(engine.folder.string().c_str());
  std::fflush(stdout);
  Publish("The end", LVL_FATAL_ERROR);
  Publish("Still here");
  return 0;
}

TEST(FatalError, IsLoggedAndEndsTheProcess) {
  constexpr int kTextControl = 0xFFFF;
  Testing::ChildProcess child = Testing::StartChildRole("FatalError");
  HWND box = nullptr;
  ASSERT_TRUE(Testing::Eventually([&] { return IsWindowVisible(box = FindWindowA("#32770", nullptr)); }));
  char text[200] = "";
  GetDlgItemTextA(box, kTextControl, text, sizeof text);
  EXPECT_STREQ(text, "Aborting Application: A failure has occured and the application will now terminate.");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  child.Wait();

  const std::filesystem::path folder = child.Output().substr(0, child.Output().find('\n'));
  EXPECT_EQ(ReadLog(folder / "logs/Ops.log", GetProcessId(child.Handle())),
            "spooler.cpp (57) :  MESSAGE: PID: TIME LVL_FATAL_ERROR--The end\r\n");
}

}  // namespace
}  // namespace Util
