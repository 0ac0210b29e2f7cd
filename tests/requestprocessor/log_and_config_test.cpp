#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include "platform/handle.h"
#include "platform/text.h"
#include "requestprocessor/sdk_config.h"
#include "requestprocessor/sdk_log.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/imports.h"
#include "support/process.h"

// The program's import slot of the call that opens the log's lock.
extern "C" decltype(&CreateMutexExW) volatile __imp_CreateMutexExW;

namespace {
// The next allocation of at least this many bytes fails, once.
std::atomic<size_t> failAllocationFrom = SIZE_MAX;
}  // namespace

void* operator new(size_t size) {
  if (size_t from = failAllocationFrom; size >= from && failAllocationFrom.compare_exchange_strong(from, SIZE_MAX)) {
    throw std::bad_alloc();
  }
  if (void* const block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

using Platform::KernelHandle;
using Testing::ReadFile;
using Testing::WriteFile;
using namespace std::chrono_literals;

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

// Every process that writes the log takes this lock for each line, each open and each close that has lines kept.
constexpr wchar_t kLogLock[] = L"Global\\Varnik.Fenwold.SdkLog:C:/PROGRAMDATA/VARNIK/FENWOLD/FWSDKLOG.TXT";
constexpr wchar_t kLockHeld[] = L"Local\\SdkLogTest.LockHeld";
constexpr wchar_t kLetGo[] = L"Local\\SdkLogTest.LetGo";
constexpr wchar_t kLinesKept[] = L"Local\\SdkLogTest.LinesKept";
constexpr wchar_t kEnd[] = L"Local\\SdkLogTest.End";
// The most that one take of the lock may cost a writer. The module may wait less.
constexpr auto kLockWaitLimit = 20ms;
constexpr wchar_t kWritersReady[] = L"Local\\SdkLogTest.WritersReady";
constexpr wchar_t kWritersGo[] = L"Local\\SdkLogTest.WritersGo";

constexpr int kWriters = 8;
constexpr int kLinesEach = 100;
constexpr size_t kOneGeneration = 50001;

// The whole text matches the ECMAScript pattern, where a point matches no line end.
MATCHER_P(Fits, pattern, std::string("matches ") + pattern) { return std::regex_match(arg, std::regex(pattern)); }

std::string OversizedLog() { return std::string(kOneGeneration - 2, 'x') + "\r\n"; }

std::string ReadIfThere(const std::filesystem::path& path) {
  return std::filesystem::exists(path) ? ReadFile(path) : std::string();
}

// About 110 bytes with the fields before it, so that the lines of one round fill more than one generation of the log
// and less than two.
std::string WriterLine(const std::string& round, const std::string& writer, int line) {
  return Platform::Format("round %s writer %s line %03d %s", round.c_str(), writer.c_str(), line,
                          std::string(40, 'x').c_str());
}

// Writes its lines once all writers are ready, closing the log after every third one as a closed connection does, so
// that the process checks again and again whether the log must roll over.
CHILD_ROLE(LogWriter) {
  SdkLogFile::Instance();
  const KernelHandle ready(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, kWritersReady));
  const KernelHandle go(OpenEventW(SYNCHRONIZE, FALSE, kWritersGo));
  if (!ready || !go || !ReleaseSemaphore(ready.Get(), 1, nullptr)) return 2;
  WaitForSingleObject(go.Get(), INFINITE);
  for (int line = 0; line < kLinesEach; ++line) {
    kProcessorLog.Info(WriterLine(arguments[0], arguments[1], line));
    if (line % 3 == 2) SdkLogFile::DeleteInstance();
  }
  std::printf("lines without the lock: %llu\n",
              static_cast<unsigned long long>(SdkLogFile::Counters().linesWithoutLock));
  return 0;
}

// The numbers of the lines of one round that the log text holds, by writer. Anything but whole entries of that round
// fails the test.
std::array<std::vector<int>, kWriters> LinesOfRound(const std::string& text, int round) {
  EXPECT_EQ(text.find('\0'), std::string::npos) << "a NUL byte";
  const std::regex entry(R"(\d{8}\.\d{6}\tI\t\d+\tRequestProcessor\tround )" + std::to_string(round) +
                         R"( writer (\d) line (\d{3}) x{40}\r)");
  std::array<std::vector<int>, kWriters> lines;
  std::istringstream stream(text);
  std::smatch match;
  for (std::string line; std::getline(stream, line);) {
    if (std::regex_match(line, match, entry)) {
      lines.at(std::stoi(match[1])).push_back(std::stoi(match[2]));
    } else {
      ADD_FAILURE() << "not one whole entry: " << line.substr(0, 200);
    }
  }
  return lines;
}

TEST(SdkLog, EightProcessesLoseNoLineWhileTheLogRollsOver) {
  StartLog("");
  const KernelHandle ready(CreateSemaphoreW(nullptr, 0, kWriters, kWritersReady));
  const KernelHandle go(CreateEventW(nullptr, TRUE, FALSE, kWritersGo));
  std::vector<int> everyLine(kLinesEach);
  std::iota(everyLine.begin(), everyLine.end(), 0);

  for (int round = 0; round < 12 && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove(kOldLog);
    WriteFile(kLog, "");
    ResetEvent(go.Get());
    std::vector<Testing::ChildProcess> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
      writers.push_back(Testing::StartChildRole("LogWriter", {std::to_string(round), std::to_string(writer)}));
    }
    for (int writer = 0; writer < kWriters; ++writer)
      ASSERT_EQ(WaitForSingleObject(ready.Get(), 60'000), WAIT_OBJECT_0);
    SetEvent(go.Get());
    for (auto& writer : writers) {
      EXPECT_EQ(writer.Wait(60s), 0u) << writer.Output();
      EXPECT_THAT(writer.Output(), testing::HasSubstr("lines without the lock: 0\n"));
    }

    // One roll-over, which moved one whole generation: every writer's lines in the order written, each once, the
    // older ones in fwsdkold.txt.
    const std::string old = ReadIfThere(kOldLog);
    EXPECT_GE(old.size(), kOneGeneration);
    const auto before = LinesOfRound(old, round);
    const auto after = LinesOfRound(ReadFile(kLog), round);
    for (int writer = 0; writer < kWriters; ++writer) {
      std::vector<int> lines = before.at(writer);
      lines.insert(lines.end(), after.at(writer).begin(), after.at(writer).end());
      EXPECT_EQ(lines, everyLine) << "writer " << writer;
    }
  }
}

// Takes the log's lock and keeps it until it is told to let go, or killed. Given a number of milliseconds, it lets the
// lock go for an instant each time they have passed.
CHILD_ROLE(LockHolder) {
  const KernelHandle lock(CreateMutexW(nullptr, FALSE, kLogLock));
  const KernelHandle held(OpenEventW(EVENT_MODIFY_STATE, FALSE, kLockHeld));
  const KernelHandle letGo(OpenEventW(SYNCHRONIZE, FALSE, kLetGo));
  if (!lock || !held || !letGo || WaitForSingleObject(lock.Get(), INFINITE) != WAIT_OBJECT_0) return 2;
  SetEvent(held.Get());
  const DWORD period = arguments.empty() ? INFINITE : std::stoul(arguments[0]);
  while (WaitForSingleObject(letGo.Get(), period) == WAIT_TIMEOUT) {
    if (!ReleaseMutex(lock.Get()) || WaitForSingleObject(lock.Get(), INFINITE) != WAIT_OBJECT_0) return 3;
  }
  return ReleaseMutex(lock.Get()) ? 0 : 4;
}

// A LockHolder, which has the lock once this is made.
class LockKeeper {
 public:
  explicit LockKeeper(const Testing::Arguments& arguments = {})
      : held_(CreateEventW(nullptr, TRUE, FALSE, kLockHeld)),
        letGo_(CreateEventW(nullptr, TRUE, FALSE, kLetGo)),
        process_(Testing::StartChildRole("LockHolder", arguments)) {
    EXPECT_EQ(WaitForSingleObject(held_.Get(), 60'000), WAIT_OBJECT_0) << process_.Output();
  }

  void LetGo() {
    SetEvent(letGo_.Get());
    EXPECT_EQ(process_.Wait(60s), 0u) << process_.Output();
  }
  void Kill() { process_.Kill(); }

 private:
  KernelHandle held_;
  KernelHandle letGo_;
  Testing::ChildProcess process_;
};

// The rest of the text after the head, which it must start with. Kept out of regular expressions, which recurse once
// for each character of a long match.
std::string AfterHead(const std::string& text, const std::string& head) {
  EXPECT_TRUE(text.starts_with(head)) << "does not start with its head: " << text.substr(0, 200);
  return text.starts_with(head) ? text.substr(head.size()) : text;
}

TEST(SdkLog, TakesOverTheLockOfAWriterThatDied) {
  StartLog("");
  // Every writer of the log keeps its lock open, so the lock outlives the holder.
  const auto writing = SdkLogFile::Instance();
  WriteFile(kLog, OversizedLog());
  LockKeeper().Kill();
  SdkLogFile::DeleteInstance();
  kProcessorLog.Info("after");
  EXPECT_TRUE(ReadFile(kOldLog) == OversizedLog());
  EXPECT_THAT(ReadFile(kLog), Fits(".*\tafter\r\n"));
  // The lock that was taken over is let go again like any other, so other writers have it at once. A mutex belongs to
  // a thread, so another thread stands for them.
  std::thread([] {
    const KernelHandle lock(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kLogLock));
    ASSERT_TRUE(lock);
    EXPECT_EQ(WaitForSingleObject(lock.Get(), 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "the lock is still held";
    ReleaseMutex(lock.Get());
  }).join();
}

// A copy that does not fit on the disk cuts nothing: the log keeps its lines, and only fwsdkold.txt is left in part.
TEST(SdkLog, ARollOverThatFillsTheDiskKeepsTheLogWhole) {
  // The log is copied in blocks of this many bytes.
  constexpr size_t kCopyBlock = 2048;
  for (const auto ending : {Testing::ShortWrite::Fails, Testing::ShortWrite::Succeeds}) {
    StartLog("", OversizedLog());
    {
      const Testing::FullDisk fullDisk(ending);
      kProcessorLog.Info("after");
    }
    EXPECT_THAT(AfterHead(ReadFile(kLog), OversizedLog()), Fits(".*\tafter\r\n"));
    // Half of the first block: the copy's first write was the one that failed.
    EXPECT_TRUE(ReadFile(kOldLog) == OversizedLog().substr(0, kCopyBlock / 2));
  }
}

// The system may refuse the mutex for a moment, as when it runs short of resources, while other processes still hold
// and take it. A log that could not open it then keeps its lines and rolls nothing over, and the next log object opens
// the mutex again and writes them under it.
HANDLE WINAPI RefuseMutex(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD) {
  SetLastError(ERROR_NO_SYSTEM_RESOURCES);
  return nullptr;
}

TEST(SdkLog, ALogThatCouldNotOpenTheLockKeepsItsLinesForOneThatCan) {
  StartLog("", OversizedLog());
  WriteFile(kOldLog, "older");
  const auto system = __imp_CreateMutexExW;
  Testing::RouteImport(__imp_CreateMutexExW, &RefuseMutex);
  kProcessorLog.Info("refused");
  SdkLogFile::DeleteInstance();
  Testing::RouteImport(__imp_CreateMutexExW, system);
  EXPECT_EQ(ReadFile(kOldLog), "older");
  EXPECT_TRUE(ReadFile(kLog) == OversizedLog()) << "the log has lost its head or was written without the lock";

  kProcessorLog.Info("opened");
  EXPECT_THAT(AfterHead(ReadFile(kOldLog), OversizedLog()), Fits(".*\trefused\r\n"));
  EXPECT_THAT(ReadFile(kLog), Fits(".*\topened\r\n"));
}

// A peer may be in the middle of a roll-over of its own. Rolling over beside it would empty the copy it has made and
// cut what was written since, so the roll-over waits for an open that has the lock; and so do the lines.
TEST(SdkLog, APeerThatKeepsTheLockPutsTheRollOverAndTheLinesOff) {
  StartLog("", OversizedLog());
  WriteFile(kOldLog, "older");
  LockKeeper peer;
  for (const char* connection : {"connection 1", "connection 2"}) {
    kProcessorLog.Info(connection);
    SdkLogFile::DeleteInstance();
  }
  EXPECT_EQ(ReadFile(kOldLog), "older");
  EXPECT_TRUE(ReadFile(kLog) == OversizedLog()) << "the log has lost its head or was written without the lock";
  EXPECT_GT(SdkLogFile::Counters().keptNow, 0u);

  peer.LetGo();
  kProcessorLog.Info("connection 3");
  // The open wrote the kept lines before its size check, so they moved with the log.
  EXPECT_THAT(AfterHead(ReadFile(kOldLog), OversizedLog()), Fits(".*\tconnection 1\r\n.*\tconnection 2\r\n"));
  EXPECT_THAT(ReadFile(kLog), Fits(".*\tconnection 3\r\n"));
  EXPECT_EQ(SdkLogFile::Counters().keptNow, 0u);
}

// The close of a connection writes them if the lock is free by then; otherwise the next connection's open does.
TEST(SdkLog, LinesKeptInOneConnectionComeBeforeTheNextConnectionsFirstLine) {
  for (const bool freedBeforeTheClose : {true, false}) {
    SCOPED_TRACE(freedBeforeTheClose ? "freed before the close" : "freed after the close");
    StartLog("");
    const auto before = SdkLogFile::Counters();
    auto peer = std::make_optional<LockKeeper>();
    kProcessorLog.Info("kept 1");
    kProcessorLog.Info("kept 2");
    EXPECT_EQ(ReadFile(kLog), "") << "written without the lock";
    if (freedBeforeTheClose) peer->LetGo();
    SdkLogFile::DeleteInstance();
    const std::string kept = ".*\tkept 1\r\n.*\tkept 2\r\n";
    EXPECT_THAT(ReadFile(kLog), Fits(freedBeforeTheClose ? kept : ""));
    if (!freedBeforeTheClose) peer->LetGo();
    peer.reset();

    kProcessorLog.Info("connection 2");
    EXPECT_THAT(ReadFile(kLog), Fits(kept + ".*\tconnection 2\r\n"));
    const auto after = SdkLogFile::Counters();
    EXPECT_EQ(after.linesKept - before.linesKept, 2u);
    EXPECT_EQ(after.linesWithoutLock, before.linesWithoutLock);
    EXPECT_EQ(after.keptNow, 0u);
  }
}

// A process keeps about a mebibyte. A line past that is written at once without the lock, after the kept ones.
TEST(SdkLog, ALineThatWouldPassTheBoundOfTheKeptLinesIsWrittenAfterThem) {
  StartLog("");
  const auto before = SdkLogFile::Counters();
  LockKeeper peer;
  const std::string large(600'000, 'k');
  kProcessorLog.Info("first " + large);
  EXPECT_EQ(ReadFile(kLog), "") << "written without the lock";
  kProcessorLog.Info("second " + large);
  // Two whole lines, the kept one first.
  const std::string log = ReadFile(kLog);
  const size_t first = log.find("\tRequestProcessor\tfirst " + large + "\r\n");
  const size_t second = log.find("\tRequestProcessor\tsecond " + large + "\r\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(std::ranges::count(log, '\n'), 2);
  const auto after = SdkLogFile::Counters();
  EXPECT_EQ(after.linesWithoutLock - before.linesWithoutLock, 2u);
  EXPECT_EQ(after.keptNow, 0u);
  peer.LetGo();
}

// Memory that runs out as the kept lines are joined to the next line costs that line alone.
TEST(SdkLog, KeptLinesOutliveAnAllocationThatFailsAsTheyAreWritten) {
  StartLog("");
  LockKeeper peer;
  const std::string large(500'000, 'k');
  kProcessorLog.Info("kept " + large);
  peer.LetGo();
  failAllocationFrom = large.size();
  kProcessorLog.Info("dropped");
  failAllocationFrom = SIZE_MAX;
  kProcessorLog.Info("after");

  const std::string log = ReadFile(kLog);
  const size_t kept = log.find("\tRequestProcessor\tkept " + large + "\r\n");
  EXPECT_NE(kept, std::string::npos) << "the kept line is lost";
  EXPECT_LT(kept, log.find("\tRequestProcessor\tafter\r\n"));
  EXPECT_EQ(std::ranges::count(log, '\n'), 2);
}

TEST(SdkLog, LinesOfThreadsKeepTheOrderOfTheCallsWhileAPeerKeepsTheLock) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 100;
  constexpr int kCallsWhileKept = 40;
  StartLog("");
  LockKeeper peer;

  // The order of the calls, as this side sees it.
  std::mutex order;
  int calls = 0;
  std::string logWhileKept;
  const auto write = [&] {
    for (;;) {
      const std::lock_guard guard(order);
      if (calls == kCalls) return;
      if (calls == kCallsWhileKept) {
        logWhileKept = ReadFile(kLog);
        peer.LetGo();
      }
      kProcessorLog.Info(Platform::Format("call %03d", calls++));
    }
  };
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) threads.emplace_back(write);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(logWhileKept, "") << "written without the lock";
  std::string lines;
  for (int call = 0; call < kCalls; ++call) lines += Platform::Format(".*\tcall %03d\r\n", call);
  EXPECT_THAT(ReadFile(kLog), Fits(lines));
}

// Ends while a peer keeps the lock, with lines kept: the run time's clean-up writes them without waiting.
CHILD_ROLE(EndsWithLinesKept) {
  for (int line = 0; line < 3; ++line) kProcessorLog.Info(Platform::Format("kept %d", line));
  const KernelHandle kept(OpenEventW(EVENT_MODIFY_STATE, FALSE, kLinesKept));
  const KernelHandle end(OpenEventW(SYNCHRONIZE, FALSE, kEnd));
  if (!kept || !end || SdkLogFile::Counters().keptNow == 0) return 2;
  SetEvent(kept.Get());
  WaitForSingleObject(end.Get(), INFINITE);
  return 0;
}

TEST(SdkLog, AProcessThatEndsWithLinesKeptWritesThemAndEndsAtOnce) {
  StartLog("");
  LockKeeper peer;
  const KernelHandle kept(CreateEventW(nullptr, TRUE, FALSE, kLinesKept));
  const KernelHandle end(CreateEventW(nullptr, TRUE, FALSE, kEnd));
  auto child = Testing::StartChildRole("EndsWithLinesKept");
  const HANDLE keptOrEnded[] = {kept.Get(), child.Handle()};
  ASSERT_EQ(WaitForMultipleObjects(2, keptOrEnded, FALSE, 60'000), WAIT_OBJECT_0) << child.Output();
  EXPECT_EQ(ReadFile(kLog), "") << "written without the lock";

  const auto start = std::chrono::steady_clock::now();
  SetEvent(end.Get());
  EXPECT_EQ(child.Wait(60s), 0u) << child.Output();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_THAT(ReadFile(kLog), Fits(".*\tkept 0\r\n.*\tkept 1\r\n.*\tkept 2\r\n"));
  peer.LetGo();
}

constexpr int kConnections = 3;
constexpr const char* kConnectionSteps[] = {"opened", "request", "closed"};
// Each line, each open and each close of a client run may take the lock once.
constexpr int kTakesOfAClientRun = kConnections * (static_cast<int>(std::size(kConnectionSteps)) + 2);

// A client's run of a few connections. Each teardown deletes the log and the next line makes it again, which rolls an
// oversized log over. Prints the time that the run took.
CHILD_ROLE(ClientRun) {
  const auto start = std::chrono::steady_clock::now();
  for (int connection = 0; connection < kConnections; ++connection) {
    for (const char* step : kConnectionSteps)
      kProcessorLog.Info(Platform::Format("connection %d %s", connection, step));
    SdkLogFile::DeleteInstance();
  }
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::printf("took %lld us\n", static_cast<long long>(took.count()));
  return 0;
}

std::string LinesOfClientRun() {
  std::string lines;
  for (int connection = 0; connection < kConnections; ++connection) {
    for (const char* step : kConnectionSteps) lines += Platform::Format(".*\tconnection %d %s\r\n", connection, step);
  }
  return lines;
}

// The oversized log has moved whole to fwsdkold.txt, and fwsdklog.txt holds every line of the client run.
void ExpectRolledOverWithEveryLine() {
  EXPECT_TRUE(ReadFile(kOldLog) == OversizedLog());
  std::string log = ReadFile(kLog);
  if (log.starts_with(OversizedLog())) {
    ADD_FAILURE() << "not rolled over";
    log.erase(0, OversizedLog().size());
  }
  EXPECT_THAT(log, Fits(LinesOfClientRun()));
}

// Every line of the client run follows the oversized log once, in order, whether the log rolled over meanwhile or not.
void ExpectEveryLineAfterTheOversizedLog() {
  const std::string old = ReadFile(kOldLog);
  const std::string both = old == "older" ? ReadFile(kLog) : old + ReadFile(kLog);
  EXPECT_THAT(AfterHead(both, OversizedLog()), Fits(LinesOfClientRun()));
}

// Runs a client in a process of its own on an oversized log, and gives the time that its run took.
std::chrono::microseconds RunClientOnOversizedLog() {
  WriteFile(kLog, OversizedLog());
  WriteFile(kOldLog, "older");
  auto client = Testing::StartChildRole("ClientRun");
  EXPECT_EQ(client.Wait(120s), 0u) << client.Output();
  std::smatch took;
  const std::string output = client.Output();
  if (!std::regex_search(output, took, std::regex(R"(took (\d+) us)"))) {
    ADD_FAILURE() << "no time in: " << output;
    return {};
  }
  return std::chrono::microseconds(std::stoll(took[1]));
}

// A mutex of the lock's name whose access list grants nothing, so that every other open of it is refused.
KernelHandle ClosedMutex() {
  ACL nothingGranted;
  SECURITY_DESCRIPTOR security;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &security, FALSE};
  if (!InitializeAcl(&nothingGranted, sizeof nothingGranted, ACL_REVISION) ||
      !InitializeSecurityDescriptor(&security, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&security, TRUE, &nothingGranted, FALSE)) {
    return {};
  }
  KernelHandle mutex(CreateMutexW(&attributes, FALSE, kLogLock));
  const HANDLE opened = CreateMutexExW(nullptr, kLogLock, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE);
  EXPECT_EQ(opened, nullptr) << "the closed mutex was opened";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  KernelHandle(opened).Reset();
  return mutex;
}

// What stands in the lock's way, for as long as it lives.
struct LockPeer {
  std::optional<LockKeeper> process;
  KernelHandle object;
};

LockPeer KeepsTheLock(const Testing::Arguments& arguments = {}) {
  return {std::make_optional<LockKeeper>(arguments), {}};
}
LockPeer EventOfTheLocksName() { return {{}, KernelHandle(CreateEventW(nullptr, TRUE, FALSE, kLogLock))}; }
LockPeer MutexOfTheLocksNameClosedToEveryone() { return {{}, ClosedMutex()}; }

// Any process may take the lock and keep it, or take its name. Whatever the peer does, it costs a client at most the
// limit for each take, loses none of its lines, and leaves the log to roll over: at once where no mutex can be had at
// all, and otherwise once the peer has gone.
TEST(SdkLog, APeerOfTheLockCostsAClientTheLimitPerTakeAtMostAndLosesNoLine) {
  const struct {
    const char* what;
    std::function<LockPeer()> start;
    bool rollsOverBesideIt = false;
  } peers[] = {
      {"holds the lock", [] { return KeepsTheLock(); }},
      {"lets the lock go every 4.5 s", [] { return KeepsTheLock({"4500"}); }},
      {"lets the lock go every 200 ms", [] { return KeepsTheLock({"200"}); }},
      {"lets the lock go every 10 ms", [] { return KeepsTheLock({"10"}); }},
      {"lets the lock go every 1 ms", [] { return KeepsTheLock({"1"}); }},
      {"an event of the lock's name", EventOfTheLocksName, true},
      {"a mutex of the lock's name closed to everyone", MutexOfTheLocksNameClosedToEveryone, true},
  };
  // For a loaded machine, where a wait may overrun its time-out and the run alone may have been a fast one.
  constexpr auto kMargin = 750ms;

  StartLog("");
  const auto alone = RunClientOnOversizedLog();
  ExpectRolledOverWithEveryLine();
  const auto bound = alone + kTakesOfAClientRun * kLockWaitLimit + kMargin;
  for (const auto& [what, start, rollsOverBesideIt] : peers) {
    SCOPED_TRACE(what);
    {
      const LockPeer peer = start();
      ASSERT_TRUE(peer.process || peer.object);
      const auto took = RunClientOnOversizedLog();
      EXPECT_LT(took, bound) << took.count() << " us against " << alone.count() << " us alone";
      if (rollsOverBesideIt) {
        ExpectRolledOverWithEveryLine();
      } else {
        ExpectEveryLineAfterTheOversizedLog();
      }
    }
    RunClientOnOversizedLog();
    ExpectRolledOverWithEveryLine();
  }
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
