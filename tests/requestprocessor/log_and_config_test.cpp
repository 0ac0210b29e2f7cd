#include <regex>

#include <gmock/gmock.h>

#include "platform/handle.h"
#include "requestprocessor/sdk_config.h"
#include "requestprocessor/sdk_log.h"
#include "support/files.h"
#include "support/process.h"

namespace {

using Testing::ReadFile;
using Testing::WriteFile;

const std::filesystem::path kFolder = "C:\\ProgramData\\Varnik\\Fenwold";
const auto kLog = kFolder / "fwsdklog.txt";
const auto kOldLog = kFolder / "fwsdkold.txt";

std::shared_ptr<const SDKConfig> Configure(const std::string& ini) {
  WriteFile(kFolder / "FWSDK.INI", ini);
  return SDKConfig::Instance();
}

void StartLog(const std::string& ini, const std::string& content = "") {
  SdkLogFile::DeleteInstance();
  Configure(ini);
  WriteFile(kLog, content);
}

TEST(SdkLog, WritesTabSeparatedLinesInTextMode) {
  StartLog("[Log]\nLevel=Debug\n");
  const auto log = SdkLogFile::Instance();
  log->Info(nullptr, "100%s\nsure");
  kProcessorLog.Error("failed", E_FAIL);
  // Another thread may close its connection at any moment.
  SdkLogFile::DeleteInstance();
  sdk_string text = "count ";
  log->DebugNumber(text, -5'000'000'000, "Source");

  const std::string pid = std::to_string(GetCurrentProcessId());
  EXPECT_EQ(std::regex_replace(ReadFile(kLog), std::regex(R"(20\d\d[01]\d[0-3]\d\.[0-2]\d[0-5]\d[0-5]\d)"), "T"),
            "T\tI\t" + pid + "\t100%s\r\nsure\r\n" + "T\tE\t" + pid +
                "\tRequestProcessor\tfailed HRESULT=0x80004005\r\n" + "T\tD\t" + pid +
                "\tSource\tcount -5000000000\r\n");
}

TEST(SdkLog, WritesDebugAndVerboseLinesOnlyAtTheirLevels) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "IWE"}, {"ALL", "IWE"}, {"ERROR", "IWE"}, {"debug", "IWED"}, {"Verbose", "IWEDV"}};
  for (const auto& [level, letters] : cases) {
    StartLog("[Log]\nLevel=" + level + "\n");
    kProcessorLog.Info("");
    kProcessorLog.Warning("");
    kProcessorLog.Error("");
    kProcessorLog.Debug("");
    kProcessorLog.Verbose("");
    EXPECT_EQ(std::regex_replace(ReadFile(kLog), std::regex("[\\d.]+\t(.)\t.*\r\n"), "$1"), letters) << level;
  }
}

TEST(SdkLog, RollsOverAbove50000BytesUnlessThatWouldLoseLines) {
  const auto rollsOver = [](const std::string& ini, size_t size) {
    const std::string content = std::string(size - 2, 'x') + "\r\n";
    StartLog(ini, content);
    SdkLogFile::Instance()->EmptyLine();
    if (ReadFile(kLog) == content + "\r\n") return false;
    EXPECT_EQ(ReadFile(kLog), "\r\n");
    EXPECT_TRUE(ReadFile(kOldLog) == content);
    return true;
  };
  WriteFile(kOldLog, std::string(60000, 'o'));
  EXPECT_FALSE(rollsOver("", 50000));
  EXPECT_TRUE(rollsOver("", 50001));
  EXPECT_FALSE(rollsOver("[Log]\nUnlimitedSize=yes\n", 50001));
  const auto holder = Testing::HoldFile(kOldLog);
  EXPECT_FALSE(rollsOver("", 50001));
}

TEST(SdkLog, DropsLinesWhileItsFileCannotBeOpened) {
  StartLog("");
  auto holder = Testing::HoldFile(kLog);
  kProcessorLog.Info("lost");
  holder.Reset();
  SdkLogFile::DeleteInstance();
  kProcessorLog.Info("kept");
  EXPECT_THAT(ReadFile(kLog), testing::AllOf(testing::HasSubstr("kept"), testing::Not(testing::HasSubstr("lost"))));
  EXPECT_EQ(GetModuleDirectory().str(), Testing::ThisProgram().parent_path().string() + "\\");
}

TEST(SdkConfig, SwitchesGoByTheirFirstLetter) {
  // The answers for no key, "yes", "no" and "maybe".
  const struct {
    std::string section, key;
    bool (SDKConfig::*get)() const;
    std::string answers = "0100";
  } switches[] = {
      {"Parser", "Validation", &SDKConfig::IsValidationEnabled, "1101"},
      {"Parser", "Mapping", &SDKConfig::IsMappingEnabled, "1101"},
      {"Parser", "SdkAccelerator", &SDKConfig::IsSdkAcceleratorEnabled, "1100"},
      {"Parser", "SchemaValidation", &SDKConfig::IsSchemaValidationEnabled},
      {"Parser", "AddDocTypeToResponse", &SDKConfig::AddDocTypeToResponse},
      {"Parser", "PrettyPrintResponse", &SDKConfig::PrettyPrintResponse},
      {"Parser", "ValidateResponse", &SDKConfig::ValidateResponse},
      {"Parser", "ValidateResponseSilently", &SDKConfig::ValidateResponseSilently},
      {"Parser", "DumpRequestData", &SDKConfig::DumpRequestData},
      {"Log", "UnlimitedSize", &SDKConfig::IsLogSizeLimited, "1011"},
      {"Reports", "MakeReportVisible", &SDKConfig::MakeReportVisible},
      {"Reports", "ShowReport", &SDKConfig::ShowReport},
      {"Test", "TestableIteratorIDs", &SDKConfig::TestableIteratorIDs},
      {"Test", "ForceFWOE", &SDKConfig::ForceFWOE},
  };
  for (const auto& [section, key, get, expected] : switches) {
    std::string answers;
    for (const std::string& line : {std::string(), key + "=yes", key + "=no", key + "=maybe"}) {
      answers += (*Configure("[" + section + "]\n" + line + "\n").*get)() ? '1' : '0';
    }
    EXPECT_EQ(answers, expected) << key;
  }
}

TEST(SdkConfig, TextsAreCutToTheirBuffersAndAbsentBehindTheirMarker) {
  const struct {
    std::string start;
    bool (SDKConfig::*get)(sdk_string&) const;
    size_t longest;
    const char* marker = "?";
  } texts[] = {
      {"[Parser]\nParserName=", &SDKConfig::GetParserName, 63},
      {"[Parser]\nSpecVersion=", &SDKConfig::GetSpecVersion, 11},
      {"[Debug]\nCrash=", &SDKConfig::GetCrash, 39},
      {"[Event]\nMID=", &SDKConfig::GetMID, 39, "N"},
      {"[Test]\nForceFWOEOverrideAppName=", &SDKConfig::GetForceFWOEOverrideAppName, 1023},
      {"[Test]\nOverrideAuthFlags=", &SDKConfig::GetOverrideAuthFlags, 15},
  };
  for (const auto& [start, get, longest, marker] : texts) {
    SCOPED_TRACE(start);
    sdk_string text;
    EXPECT_TRUE((*Configure(start + std::string(1100, 'n')).*get)(text));
    EXPECT_FALSE((*Configure(start + marker + "x").*get)(text));
    EXPECT_FALSE((*Configure("").*get)(text));
    EXPECT_EQ(text.str(), std::string(longest, 'n'));
  }
}

TEST(SdkConfig, EventTimeoutsAreOneToThirtySeconds) {
  const std::pair<std::string, uint32_t> cases[] = {{"1", 1000}, {"30", 30000}, {"31", 0}, {"0", 0},
                                                    {"5s", 0},   {"n5", 0},     {"", 0},   {"4294967297", 0}};
  for (const auto& [text, expected] : cases) {
    uint32_t milliseconds = 0;
    EXPECT_EQ(Configure("[Event]\nSyncAppCallbackTimeout=" + text)
                  ->GetEventTimeout(SDKConfig::kSyncAppCallbackTimeout, milliseconds),
              expected != 0);
    EXPECT_EQ(milliseconds, expected) << text;
  }
}

TEST(SdkConfig, WritesItsIdentifierAndDeletesTheReports) {
  const auto config = Configure("[Reports]\nShowReport=Y\n");
  sdk_string made, read;
  ASSERT_TRUE(config->GenerateMID(made));
  EXPECT_TRUE(
      std::regex_match(made.str(), std::regex(R"(\{[\dA-F]{8}-[\dA-F]{4}-[\da-f]{4}-[\dA-F]{4}-[\dA-F]{12}\})")));
  EXPECT_TRUE(config->DeleteReportsSection());
  EXPECT_FALSE(config->ShowReport());
  EXPECT_TRUE(config->GetMID(read));
  EXPECT_EQ(read.str(), made.str());
}

TEST(SdkConfig, IteratorIdsCountOnAcrossConnections) {
  CONTINUE_IN_FRESH_PROCESS();
  sdk_string id;
  Configure("[Test]\nTestIteratorIDStartValue=100\n")->NextTestIteratorID(id);
  EXPECT_EQ(id.str(), "100");
  SDKConfig::DeleteInstance();
  SDKConfig::Instance()->NextTestIteratorID(id);
  EXPECT_EQ(id.str(), "101");
}

}  // namespace
