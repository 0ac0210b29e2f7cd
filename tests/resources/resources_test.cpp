#include <gmock/gmock.h>

#include "platform/module.h"
#include "resources/resource_manager.h"
#include "support/files.h"
#include "util/status_report.h"
#include "util/support/events.h"

namespace Util {
namespace {

using namespace std::string_literals;

const HINSTANCE kModule = Platform::ThisModule();
const HINSTANCE kModuleWithoutLists = GetModuleHandleA("ntdll.dll");
const char* const kRawData = MAKEINTRESOURCEA(10);
constexpr char kLoadError[] = "Error: could not load string. Check status.";

using Result = std::pair<int, std::string>;

Result GetString(int type, short table, short id, HINSTANCE module = kModule) {
  TString text = "kept";
  const Status status = GetResourceManager()->GetString(module, table, id, text, MAKEINTRESOURCEA(type));
  return {status.GetCode(), text.CStr()};
}

TEST(Resources, StringsComeFromTheModulesLists) {
  const struct {
    short type, table, id;
    Result result;
  } cases[] = {
      {319, 5, 1, {0, "ab"}},        {319, 5, 2, {0, "abc"}},        {319, 5, 3, {0, ""}},
      {319, 5, 4, {-10002, "kept"}}, {319, 5, -1, {-10002, "kept"}}, {319, 9, 1, {-10000, "kept"}},
      {319, 6, 1, {0, "whole"}},     {319, 6, 2, {-10002, "kept"}},  {316, 5, 1, {0, "other"}},
      {316, 5, 2, {-10002, ""}},     {316, 9, 1, {-10000, "kept"}},  {341, 128, 1, {-10000, "kept"}},
  };
  for (const auto& row : cases)
    EXPECT_EQ(GetString(row.type, row.table, row.id), row.result) << row.type << " " << row.table << " " << row.id;
  EXPECT_EQ(GetString(319, 5, 1, nullptr), Result(-3, "kept"));
}

TEST(Resources, AnExceptionStringReplacesOneEntryOfOneModule) {
  AddExceptionStringResource(kModule, 3, 7, "first");
  AddExceptionStringResource(kModule, 3, 7, "second");
  EXPECT_EQ(GetString(319, 3, 7), Result(0, "second"));
  EXPECT_EQ(GetString(316, 3, 7).first, -10000);
  EXPECT_EQ(GetString(319, 3, 7, kModuleWithoutLists).first, -10000);

  Testing::EventRecorder events;
  AddExceptionStringResource(nullptr, 3, 7, "lost");
  EXPECT_THAT(events.TakeMessages(VERIFY), testing::ElementsAre("(dllInstance) is false"));
  EXPECT_EQ(GetString(319, 3, 7, nullptr).first, -3);
}

TEST(Resources, LoadStringSaysWhenItFails) {
  EXPECT_EQ(LoadStringA(kModule, 100), "From the string table");
  EXPECT_EQ(LoadStringA(kModule, 5000), kLoadError);
  EXPECT_EQ(GetLastReportedStatus().GetCode(), -1);
  EXPECT_NE(boost::any_cast<long>(GetLastReportedStatus().GetAttribute("Win32Error")), 0);

  EXPECT_EQ(LoadStringA(kModule, 5, 2), "abc");
  EXPECT_EQ(LoadStringA(kModule, 5, 9), kLoadError);
  EXPECT_EQ(GetLastReportedStatus().GetCode(), -10002);
}

TEST(Resources, AnyResourceLoadsByNameOrNumber) {
  IResourceManager& manager = *GetResourceManager();
  Resource resource;
  ASSERT_EQ(manager.LoadResource(kModule, kRawData, "GREETING", resource).GetCode(), 0);
  EXPECT_STREQ(resource.Get()->GetName(), "GREETING");
  const std::unique_ptr<char, FreePtrDeleter> copy(static_cast<char*>(resource.Get()->CopyData()));
  EXPECT_EQ(std::string(copy.get(), MemoryManager()->GetPtrSize(copy.get())), "hello");

  ASSERT_EQ(manager.LoadResource(kModule, MAKEINTRESOURCEA(341), 128, resource).GetCode(), 0);
  EXPECT_EQ(resource.Get()->GetName(), nullptr);
  EXPECT_EQ(manager.LoadResource(kModule, kRawData, 1, resource).GetCode(), -10000);
  EXPECT_EQ(resource.GetData(), nullptr);

  long offset = 0;
  EXPECT_TRUE(manager.GetHelpOffset(kModule, offset).IsSuccess());
  EXPECT_EQ(offset, 0x120000);
  EXPECT_TRUE(manager.GetHelpOffset(kModuleWithoutLists, offset).IsFailed());
  EXPECT_EQ(offset, -1);
}

class RxbFiles : public testing::Test {
 protected:
  RxbFiles() { std::filesystem::current_path(Testing::MakeScratchFolder()); }
  ~RxbFiles() override { SetRxbResourceMode(false); }
};

TEST_F(RxbFiles, ReplaceTheModulesResourceOnlyInTheirMode) {
  Testing::WriteFile("1213F0005.RXB", "\1\0file\0\0\xff\xff"s);
  Testing::WriteFile("FFFF13F00AB.RXB", "\1\0no offset\0\xff\xff"s);
  Testing::WriteFile("121550080.RXB", "\x34\0"s);
  EXPECT_EQ(GetString(319, 5, 1), Result(0, "ab"));

  SetRxbResourceMode(true);
  EXPECT_EQ(GetString(319, 5, 1), Result(0, "file"));
  EXPECT_EQ(GetString(319, 5, 2).first, -10002);
  EXPECT_EQ(GetString(319, 0xAB, 1, kModuleWithoutLists), Result(0, "no offset"));
  EXPECT_EQ(GetString(316, 5, 1), Result(0, "other"));
}

TEST_F(RxbFiles, GiveOnlyTheEntriesThatAreWhole) {
  SetRxbResourceMode(true);
  const std::string list = "\1\0ab\0\0\2\0cde\0\xff\xff"s;
  for (size_t size = 0; size <= list.size(); ++size) {
    Testing::WriteFile("1213F0005.RXB", list.substr(0, size));
    EXPECT_EQ(GetString(319, 5, 1), size >= 5 ? Result(0, "ab") : Result(-10002, "kept")) << size;
    EXPECT_EQ(GetString(319, 5, 2), size >= 12 ? Result(0, "cde") : Result(-10002, "kept")) << size;
  }
}

}  // namespace
}  // namespace Util
