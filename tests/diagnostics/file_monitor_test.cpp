/*
 * Saves real files in scratch folders and counts the reports that the file monitor delivers to
 * each Listener. The monitor calls listeners on threads of its own, so the tests wait with Reaches
 * or Eventually before they compare a count. Save gives each version of a file a different time,
 * which keeps two quick saves apart. A listener's action runs inside the report and lets a test
 * save, throw, wait or stop monitoring at that moment.
 */
#include "diagnostics/file_monitor.h"

#include <atomic>

#include "diagnostics/test_engine.h"

namespace FileSystem {
namespace {

using Testing::Eventually;

struct Listener final : FileMonitorListener {
  // Ends every watch of this listener while its members still exist, so that no report can reach a
  // destroyed object.
  ~Listener() { EndMonitoringFile(this); }
  void Watch(const std::filesystem::path& path, bool debounce = false) {
    BeginMonitoringFile(path.string().c_str(), this, debounce);
  }
  void OnFileChanged(const char*) override {
    // Counted before the action, so that the action can see which report it is in, and so that a
    // throw does not lose the count.
    ++calls;
    if (action) action();
  }
  bool Reaches(int count) const {
    return Eventually([&] { return calls >= count; });
  }

  std::atomic<int> calls = 0;
  std::function<void()> action;
};

struct FileMonitor : testing::Test {
  // A save that gives the file a time of its own, however coarse the clock.
  void Save(const std::filesystem::path& path) {
    const auto draft = Testing::MakeScratchFolder() / "draft";
    Testing::WriteFile(draft, "text");
    // Each save moves the time on by one more minute than the save before.
    last_write_time(draft, last_write_time(draft) + std::chrono::minutes(++saves));
    // The move puts the finished file in place in one step, its time already set. It is repeated
    // because it fails while another program has the target open.
    ASSERT_TRUE(Eventually([&] { return MoveFileExW(draft.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING); }));
  }

  const std::filesystem::path folder = Testing::MakeScratchFolder();
  int saves = 0;
};

TEST_F(FileMonitor, ReportsEachChangeOnceToTheListenersOfThatFile) {
  for (const char* name : {"a", "b"}) Save(folder / name);
  Listener first, second, other, all;
  all.action = [] { throw std::runtime_error("must not end the process"); };
  first.Watch(folder / "a");
  // The same file in another case: a second watch by one listener must not double its reports.
  first.Watch(folder / "A");
  second.Watch(folder / "A");
  other.Watch(folder / "b");
  all.Watch(folder / "*");

  Save(folder / "a");
  ASSERT_TRUE(second.Reaches(1) && all.Reaches(1));
  EndMonitoringFile(&first);
  EXPECT_EQ(first.calls, 1);
  // Removing the file counts as a change too, but the first listener has stopped by then.
  remove(folder / "a");
  ASSERT_TRUE(second.Reaches(2));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(other.calls, 0);
}

TEST_F(FileMonitor, TheDebounceSwallowsASecondSaveForGood) {
  for (const char* name : {"a", "b"}) Save(folder / name);
  Listener debounced, witness;
  // Saving from the listener puts the second change right behind the first report.
  debounced.action = [&] {
    if (debounced.calls == 1) Save(folder / "a");
  };
  debounced.Watch(folder / "a", true);
  // The witness shares the folder but has no debounce. Once its report is in, a report still
  // missing for the other file is not merely late.
  witness.Watch(folder / "b");

  Save(folder / "a");
  ASSERT_TRUE(debounced.Reaches(1));
  Sleep(1500);
  Save(folder / "b");
  ASSERT_TRUE(witness.Reaches(1));
  EXPECT_EQ(debounced.calls, 1);
  Save(folder / "a");
  EXPECT_TRUE(debounced.Reaches(2));
}

TEST_F(FileMonitor, StopsPromptlyWhileAThreadWaitsForTheLock) {
  const auto otherFolder = Testing::MakeScratchFolder();
  for (const bool fromInside : {false, true}) {
    Listener listener;
    std::atomic<DWORD> threadId = 0;
    // The change in the other folder makes that folder's thread queue up behind this one.
    listener.action = [&] {
      if (listener.calls > 1) return;
      threadId = GetCurrentThreadId();
      Testing::WriteFile(otherFolder / "b", "text");
      Sleep(300);
      // Here monitoring is ended by the very thread that delivers the report, which must not wait
      // for itself.
      if (fromInside) EndMonitoringFile(&listener);
    };
    listener.Watch(folder / "*");
    listener.Watch(otherFolder / "*");
    Save(folder / "a");
    ASSERT_TRUE(Eventually([&] { return threadId != 0; }));

    // Opened while the action still sleeps, so the handle stays good for waiting after the thread
    // has ended.
    const Platform::KernelHandle thread(OpenThread(SYNCHRONIZE, FALSE, threadId));
    const ULONGLONG start = GetTickCount64();
    EndMonitoringFile(&listener);
    EXPECT_NE(WaitForSingleObject(thread.Get(), 10000), DWORD{WAIT_TIMEOUT});
    EXPECT_LT(GetTickCount64() - start, 10000u);
  }
}

TEST(WatchFolder, IsWhatStandsBeforeTheName) {
  // At a root the backslash is kept, because "C:" alone means the current folder of that drive. A
  // bare name stands in the current folder.
  const std::pair<const char*, const char*> kCases[] = {
      {"C:\\a\\b.ops", "C:\\a"}, {"C:\\b.ops", "C:\\"}, {"\\b.ops", "\\"}, {"b.ops", "."}};
  for (const auto& [path, folder] : kCases) EXPECT_EQ(GetWatchFolder(path), folder);
}

}  // namespace
}  // namespace FileSystem
