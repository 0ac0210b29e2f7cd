#include <gmock/gmock.h>

#include "fake_finder.h"
#include "helpers.h"
#include "settings/data_accessor.h"
#include "settings/data_directories.h"

namespace Varnik::Utilities {
namespace {

using namespace Testing;

struct FixedFolder : PersistentDataLocation {
  explicit FixedFolder(std::wstring path)
      : PersistentDataLocation(CurrentProductStratumInfo()), path(std::move(path)) {}
  std::wstring GetPath() const override { return path; }
  std::wstring path;
};

TEST(DataLocation, DoesNotAskTheHostInAnOrdinaryProgram) {
  const FakeHost host;
  ProductStratumInfo identity("");
  EXPECT_EQ(LoggingDataDirectory(identity).GetPath(), LR"(C:\ProgramData\Varnik\Log\)");
  EXPECT_THAT(host.answers.askedPaths, testing::IsEmpty());
}

TEST(DataLocation, JoinsOnlyIncompleteNamesToItsFolder) {
  EXPECT_EQ(MakeFullPath(FixedFolder(LR"(C:\a\)"), LR"(b\c)"), LR"(C:\a\b\c)");
  EXPECT_EQ(MakeFullPath(FixedFolder(LR"(C:\a)"), L"b"), LR"(C:\a\b)");
  EXPECT_EQ(MakeFullPath(FixedFolder(L""), L"b"), L"b");
  for (const wchar_t* complete : {L"D:b", LR"(\\server\share\b)"})
    EXPECT_EQ(MakeFullPath(FixedFolder(LR"(C:\a\)"), complete), complete);
}

TEST(DataLocation, CreatesFoldersFromTheRootDown) {
  const std::filesystem::path root = MakeScratchFolder();
  const FixedFolder location(L"");
  EXPECT_EQ(location.CreateDirectoryPath(root), kNoResult);
  EXPECT_EQ(location.CreateDirectoryPath(LR"(\\?\)" + root.native() + LR"(\a\b\c)"), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(root / "a/b/c"));
  WriteFile(root / "file", "");
  EXPECT_EQ(location.CreateDirectoryPath(root / "file" / "a"), DWORD{ERROR_PATH_NOT_FOUND});
}

TEST(DataAccessor, HoldsItsFileAloneAndCreatesOnlyWhenAskedTo) {
  const FixedFolder location(MakeScratchFolder() / "a" / "b");
  EXPECT_EQ(FileAccessor(location, "", OPEN_ALWAYS).GetLastError(), kNoResult);
  EXPECT_EQ(FileAccessor(location, "f", OPEN_EXISTING).GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
  std::unique_ptr<Platform::KernelHandle> released;
  {
    FileAccessor accessor(location, "f", CREATE_NEW);
    ASSERT_TRUE(accessor.IsAcquired());
    released = accessor.ReleaseResource();
    EXPECT_FALSE(accessor.IsAcquired());
  }
  EXPECT_EQ(FileAccessor(location, "f", OPEN_ALWAYS).GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
}

TEST(DataAccessor, AStreamCreatesItsFolderUnlessItAppends) {
  const FixedFolder location(MakeScratchFolder() / "a");
  EXPECT_FALSE(StreamAccessor(location, "f", StreamContent::Binary, StreamOpenMode::Append).IsAcquired());
  *StreamAccessor(location, "f", StreamContent::Text, StreamOpenMode::Truncate).GetResource() << "text\n";
  *StreamAccessor(location, "f", StreamContent::Binary, StreamOpenMode::Append).GetResource() << "binary\n";
  EXPECT_EQ(ReadFile(location.path + L"\\f"), "text\r\nbinary\n");
}

}  // namespace
}  // namespace Varnik::Utilities
