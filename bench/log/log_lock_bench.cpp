// Usage: log_lock_bench full-speed [LINES] | long-rollover [RUNS] [MIB] | stopped-rollover [RUNS] | killed-rollover
// [RUNS] Runs of several processes that write the SDK log through the module's own code while others hold its
// machine-wide lock. Each run checks what support reads in the end, and the program exits with 1 if a check fails:
// every line of every writer appears once and in the order written, across every earlier log and the current one;
// nothing but whole lines, and no NUL byte; and every earlier log is one whole log as it stood before its roll-over.
//   full-speed        8 processes write LINES (25,000) lines each at once, closing the log after every third line as a
//                     connection does, while a watcher saves each earlier log as it appears
//   long-rollover     a log of MIB mebibytes (1,536) is rolled over, which takes seconds, while clients connect:
//                     one ends its process during the copy, one its connection, and one keeps it open through the
//                     roll-over; one connects again after it. RUNS (10) times
//   stopped-rollover  the process rolling a 100 MiB log over is stopped a third of the way through, as a debugger
//                     would; two clients connect and close meanwhile, one of them ends; then it goes on. RUNS (3)
//   killed-rollover   the process rolling a 100 MiB log over is killed a third of the way through, with two clients
//                     waiting; the next open takes the lock over and rolls the log over again. RUNS (3)
// The figures of all runs together come on one line; those of each run go to the error output as it ends.

#include "platform/windows.h"

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/handle.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/text.h"
#include "requestprocessor/sdk_log.h"

namespace {

using Platform::KernelHandle;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr wchar_t kLogLock[] = L"Global\\Varnik.Fenwold.SdkLog:C:/PROGRAMDATA/VARNIK/FENWOLD/FWSDKLOG.TXT";
constexpr char kLogPath[] = "C:\\ProgramData\\Varnik\\Fenwold\\fwsdklog.txt";
constexpr char kOldLogPath[] = "C:\\ProgramData\\Varnik\\Fenwold\\fwsdkold.txt";
constexpr char kResultFolder[] = "C:\\log-lock-runs";
constexpr uint64_t kRolloverSize = 50000;

[[noreturn]] void Abort(const std::string& what) {
  std::fprintf(stderr, "%s (error %lu)\n", what.c_str(), GetLastError());
  std::exit(2);
}

void Require(bool done, const std::string& what) {
  if (!done) Abort(what + " failed");
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::wstring EventName(const std::string& name) { return Platform::ToWide("Local\\LogLockBench." + name); }

// A named signal between the run and its processes. Either side may make it first. Each side keeps the signals it
// has met open until it ends, so that a signal given before the other side looks is not lost with its last handle.
HANDLE Signal(const std::string& name) {
  static std::map<std::string, KernelHandle> signals;
  KernelHandle& event = signals[name];
  if (!event) event = KernelHandle(CreateEventW(nullptr, TRUE, FALSE, EventName(name).c_str()));
  Require(static_cast<bool>(event), "making the signal " + name);
  return event.Get();
}

void Raise(const std::string& name) { SetEvent(Signal(name)); }

void Await(const std::string& name, DWORD limit = 300'000) {
  Require(WaitForSingleObject(Signal(name), limit) == WAIT_OBJECT_0, "waiting for " + name);
}

uint64_t SizeOf(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA file;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &file)) return 0;
  return (uint64_t{file.nFileSizeHigh} << 32) | file.nFileSizeLow;
}

KernelHandle OpenForReading(const char* path) {
  return KernelHandle(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The bytes from `offset` to the end; empty when the file is missing.
std::string ReadFrom(const char* path, uint64_t offset = 0) {
  const KernelHandle file = OpenForReading(path);
  if (!file) return {};
  LARGE_INTEGER start;
  start.QuadPart = static_cast<LONGLONG>(offset);
  LARGE_INTEGER size{};
  Require(GetFileSizeEx(file.Get(), &size) && SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN), "seeking");
  std::string bytes(static_cast<size_t>(std::max<LONGLONG>(0, size.QuadPart - start.QuadPart)), '\0');
  DWORD read = 0;
  Require(ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr),
          "reading " + std::string(path));
  bytes.resize(read);
  return bytes;
}

void WriteWhole(const char* path, std::string_view bytes) {
  const KernelHandle file(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  Require(file && Platform::WriteBytes(file.Get(), bytes), "writing " + std::string(path));
}

// --- The processes that write the log ---------------------------------------------------------------------------

std::string ResultPath(const std::string& name) { return std::string(kResultFolder) + "\\" + name + ".txt"; }

// About 110 bytes with the fields before it and its line end, as the lines of a connection are.
std::string LineOf(const std::string& name, int line) {
  return Platform::Format("writer %s line %06d %s", name.c_str(), line, std::string(45, '.').c_str());
}

// What a writing process leaves for the run: its counters when it ended, and how long its slowest open took.
struct WriterResult {
  SdkLogCounters counters;
  double slowestOpen = 0;
  int lines = 0;
};

void SaveResult(const std::string& name, const WriterResult& result) {
  const SdkLogCounters& c = result.counters;
  WriteWhole(ResultPath(name).c_str(),
             Platform::Format("%llu %llu %lld %llu %llu %llu %f %d", static_cast<unsigned long long>(c.linesKept),
                              static_cast<unsigned long long>(c.largestKept), static_cast<long long>(c.longestKeptUs),
                              static_cast<unsigned long long>(c.linesWithoutLock),
                              static_cast<unsigned long long>(c.rollOversPutOff),
                              static_cast<unsigned long long>(c.keptNow), result.slowestOpen, result.lines));
}

WriterResult LoadResult(const std::string& name) {
  const std::string text = ReadFrom(ResultPath(name).c_str());
  WriterResult result;
  SdkLogCounters& c = result.counters;
  unsigned long long kept = 0, largest = 0, without = 0, putOff = 0, now = 0;
  long long longest = 0;
  Require(std::sscanf(text.c_str(), "%llu %llu %lld %llu %llu %llu %lf %d", &kept, &largest, &longest, &without,
                      &putOff, &now, &result.slowestOpen, &result.lines) == 8,
          "reading the result of " + name);
  c = {kept, largest, longest, without, putOff, now};
  return result;
}

// One writer of the full-speed run: its lines as fast as it can, the log closed after every third one.
int FullSpeedWriter(const std::string& name, int lines) {
  SdkLogFile::Instance();
  Raise("ready." + name);
  Await("go");
  for (int line = 0; line < lines; ++line) {
    kProcessorLog.Info(LineOf(name, line));
    if (line % 3 == 2) SdkLogFile::DeleteInstance();
  }
  SdkLogFile::DeleteInstance();
  SaveResult(name, {SdkLogFile::Counters(), 0, lines});
  return 0;
}

// A client of the roll-over runs, which follows its script step by step:
//   open           makes the log object, as a connection's first line does, which may roll the log over
//   line           writes its next line
//   close          closes the log, as the end of a connection does
//   await:NAME     waits for the run's signal
//   raise:NAME     gives the run a signal
// Its result is saved once the script is done; then the process ends, which writes what it still keeps.
int ScriptedClient(const std::string& name, const std::vector<std::string>& script) {
  WriterResult result;
  for (const std::string& step : script) {
    if (step == "open") {
      const auto start = Clock::now();
      SdkLogFile::Instance();
      result.slowestOpen = std::max(result.slowestOpen, Seconds(Clock::now() - start));
    } else if (step == "line") {
      kProcessorLog.Info(LineOf(name, result.lines++));
    } else if (step == "close") {
      SdkLogFile::DeleteInstance();
    } else if (step.starts_with("await:")) {
      Await(step.substr(6));
    } else if (step.starts_with("raise:")) {
      Raise(step.substr(6));
    } else {
      Abort("unknown step " + step);
    }
  }
  result.counters = SdkLogFile::Counters();
  SaveResult(name, result);
  return 0;
}

class Process {
 public:
  Process(const std::string& role, const std::string& name, const std::string& rest) : name_(name) {
    const std::wstring program = Platform::ModulePath(nullptr);
    handle_ = Platform::StartProcess(
        program, Platform::QuoteArgument(program) + Platform::ToWide(" " + role + " " + name + " " + rest), 0);
    Require(static_cast<bool>(handle_), "starting " + name);
  }
  Process(Process&&) = default;
  ~Process() {
    if (handle_) TerminateProcess(handle_.Get(), 3);
  }

  bool Running() const { return WaitForSingleObject(handle_.Get(), 0) == WAIT_TIMEOUT; }

  void Wait(DWORD limit = 600'000) {
    Require(WaitForSingleObject(handle_.Get(), limit) == WAIT_OBJECT_0, name_ + " ending in time");
    DWORD status = 1;
    Require(GetExitCodeProcess(handle_.Get(), &status) && status == 0,
            name_ + " (status " + std::to_string(status) + ")");
    handle_.Reset();
  }

  void Kill() {
    Require(TerminateProcess(handle_.Get(), 9) && WaitForSingleObject(handle_.Get(), 60'000) == WAIT_OBJECT_0,
            "killing " + name_);
    handle_.Reset();
  }

  // Stops or restarts every thread, as a debugger does.
  void Suspend(bool stop) const {
    const DWORD id = GetProcessId(handle_.Get());
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    Require(static_cast<bool>(snapshot), "listing threads");
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int threads = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
      if (entry.th32OwnerProcessID != id) continue;
      const KernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
      Require(thread && (stop ? SuspendThread(thread.Get()) : ResumeThread(thread.Get())) != static_cast<DWORD>(-1),
              "suspending or resuming a thread of " + name_);
      ++threads;
    }
    Require(threads > 0, "finding the threads of " + name_);
  }

 private:
  std::string name_;
  KernelHandle handle_;
};

Process StartClient(const std::string& name, const std::string& script) {
  DeleteFileA(ResultPath(name).c_str());
  return {"client", name, script};
}

// --- What the run reads in the end --------------------------------------------------------------------------------

// The lines of the writers, and everything that is not one of them, in the texts that support would read.
class LogReader {
 public:
  explicit LogReader(std::map<std::string, int> expected) : expected_(std::move(expected)) {}

  // A text of whole lines: an earlier log after its old content, or the current log.
  void Read(std::string_view text) {
    nuls_ += std::ranges::count(text, '\0');
    // Lines of the old log that a roll-over moved, out of their place; told apart cheaply, as there may be millions.
    constexpr std::string_view kOldLine = "20240101.000000\tI\t4\t";
    static const std::regex entry(R"(\d{8}\.\d{6}\tI\t\d+\tRequestProcessor\twriter (\w+) line (\d{6}) \.{45})");
    std::cmatch match;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
      if (text.substr(start, kOldLine.size()) == kOldLine) {
        ++misplaced_;
      } else if (std::regex_match(text.data() + start, text.data() + end, match, entry)) {
        seen_[match[1]].push_back(std::stoi(match[2]));
      } else {
        ++torn_;
      }
    }
    if (start < text.size()) ++torn_;
  }

  // Lines never seen, seen more than once, and writers whose lines came out of order.
  int Lost() const {
    return Count([](int expected, const auto& seen) { return expected - Distinct(seen); });
  }
  int Duplicated() const {
    return Count([](int, const auto& seen) { return static_cast<int>(seen.size()) - Distinct(seen); });
  }
  int Disordered() const {
    return Count([](int, const auto& seen) { return std::ranges::is_sorted(seen) ? 0 : 1; });
  }
  int Torn() const { return torn_ + Strangers(); }
  int64_t Misplaced() const { return misplaced_; }
  int64_t Nuls() const { return nuls_; }

  bool AllWell() const {
    return Lost() == 0 && Duplicated() == 0 && Disordered() == 0 && Torn() == 0 && nuls_ == 0 && misplaced_ == 0;
  }

  std::string Summary() const {
    return Platform::Format(
        "%d lost, %d duplicated, %d writers out of order, %d torn, %lld NULs, %lld old lines out of place", Lost(),
        Duplicated(), Disordered(), Torn(), static_cast<long long>(nuls_), static_cast<long long>(misplaced_));
  }

 private:
  static int Distinct(std::vector<int> lines) {
    std::ranges::sort(lines);
    return static_cast<int>(std::ranges::unique(lines).begin() - lines.begin());
  }

  template <class PerWriter>
  int Count(PerWriter perWriter) const {
    int total = 0;
    for (const auto& [name, lines] : expected_) {
      const auto found = seen_.find(name);
      total += perWriter(lines, found == seen_.end() ? std::vector<int>() : found->second);
    }
    return total;
  }

  // Lines of writers that the run did not start, or numbers beyond what a writer wrote.
  int Strangers() const {
    int strangers = 0;
    for (const auto& [name, lines] : seen_) {
      const auto wrote = expected_.find(name);
      const int limit = wrote == expected_.end() ? 0 : wrote->second;
      strangers += static_cast<int>(std::ranges::count_if(lines, [&](int line) { return line >= limit; }));
    }
    return strangers;
  }

  std::map<std::string, int> expected_;
  std::map<std::string, std::vector<int>> seen_;
  int torn_ = 0;
  int64_t nuls_ = 0;
  int64_t misplaced_ = 0;
};

// Sums what the writers did because the lock was busy.
struct CounterTotals {
  uint64_t kept = 0, largest = 0, withoutLock = 0, putOff = 0, keptAtEnd = 0;
  int64_t longestUs = 0;
  double slowestOpen = 0;

  void Add(const CounterTotals& other) {
    kept += other.kept;
    largest = std::max(largest, other.largest);
    longestUs = std::max(longestUs, other.longestUs);
    withoutLock += other.withoutLock;
    putOff += other.putOff;
    keptAtEnd += other.keptAtEnd;
    slowestOpen = std::max(slowestOpen, other.slowestOpen);
  }

  void Add(const WriterResult& result) {
    const SdkLogCounters& c = result.counters;
    Add(CounterTotals{c.linesKept, c.largestKept, c.linesWithoutLock, c.rollOversPutOff, c.keptNow, c.longestKeptUs,
                      result.slowestOpen});
  }

  std::string Summary() const {
    return Platform::Format(
        "%llu lines kept (largest buffer %llu bytes, longest kept %.1f ms), %llu written without the lock, "
        "%llu roll-overs put off, %llu bytes left for process end",
        static_cast<unsigned long long>(kept), static_cast<unsigned long long>(largest),
        static_cast<double>(longestUs) / 1000, static_cast<unsigned long long>(withoutLock),
        static_cast<unsigned long long>(putOff), static_cast<unsigned long long>(keptAtEnd));
  }
};

// --- 8 processes at full speed ------------------------------------------------------------------------------------

constexpr int kFullSpeedWriters = 8;
constexpr int kFullSpeedLines = 25000;  // for each writer, unless the run is given another count

// Saves every earlier log that appears while the writers run. Each roll-over is made under the lock and only once
// the log has passed 50,000 bytes again, some 450 lines after the last one. The watcher waits for the lock between
// two looks, and a release hands the lock to the thread that has waited longest, so each writer has it at most once
// between two looks: no generation can come and go unseen unless one writer's kept lines alone fill a whole log,
// which the largest buffer kept shows.
class Watcher {
 public:
  Watcher() : lock_(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kLogLock)) {
    Require(static_cast<bool>(lock_), "opening the log's lock");
    thread_ = KernelHandle(CreateThread(nullptr, 0, &Watcher::Run, this, 0, nullptr));
    Require(static_cast<bool>(thread_), "starting the watcher");
  }

  std::vector<std::string> Stop() {
    stop_ = true;
    WaitForSingleObject(thread_.Get(), INFINITE);
    Look();
    return std::move(generations_);
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto& watcher = *static_cast<Watcher*>(self);
    while (!watcher.stop_) watcher.Look();
    return 0;
  }

  void Look() {
    const DWORD outcome = WaitForSingleObject(lock_.Get(), INFINITE);
    Require(outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED, "taking the log's lock");
    std::string old = ReadFrom(kOldLogPath);
    ReleaseMutex(lock_.Get());
    if (!old.empty() && (generations_.empty() || old != generations_.back())) generations_.push_back(std::move(old));
  }

  KernelHandle lock_;
  KernelHandle thread_;
  std::atomic<bool> stop_ = false;
  std::vector<std::string> generations_;
};

bool RunFullSpeed(int linesEach) {
  // The log makes the lock, as it does for its first line; this one writes nothing.
  CreateDirectoryA(kResultFolder, nullptr);
  GetSdkLogDirectory();
  WriteWhole(kLogPath, "");
  DeleteFileA(kOldLogPath);
  const auto log = SdkLogFile::Instance();
  std::map<std::string, int> expected;
  std::vector<Process> writers;
  Signal("go");
  for (int writer = 0; writer < kFullSpeedWriters; ++writer) {
    const std::string name = "w" + std::to_string(writer);
    Signal("ready." + name);
    expected[name] = linesEach;
    DeleteFileA(ResultPath(name).c_str());
    writers.emplace_back("writer", name, std::to_string(linesEach));
  }
  for (const auto& [name, lines] : expected) Await("ready." + name);
  Watcher watcher;
  const auto start = Clock::now();
  Raise("go");
  for (Process& writer : writers) writer.Wait();
  const double took = Seconds(Clock::now() - start);
  const std::vector<std::string> generations = watcher.Stop();

  LogReader reader(expected);
  int short_ = 0;
  for (const std::string& generation : generations) {
    // A roll-over moves a whole log of more than 50,000 bytes, in whole lines.
    short_ += generation.size() <= kRolloverSize || !generation.ends_with("\r\n");
    reader.Read(generation);
  }
  reader.Read(ReadFrom(kLogPath));
  CounterTotals totals;
  for (const auto& [name, lines] : expected) totals.Add(LoadResult(name));
  std::printf("%d writers x %d lines, closed every 3: %zu earlier logs (%d short), %s; %s; %.1f s\n", kFullSpeedWriters,
              linesEach, generations.size(), short_, reader.Summary().c_str(), totals.Summary().c_str(), took);
  return reader.AllWell() && short_ == 0 && generations.size() >= 2 && totals.withoutLock == 0;
}

// --- Roll-overs that take a while -----------------------------------------------------------------------------------

constexpr size_t kFillerLine = 128;
constexpr size_t kFillerBlock = 1 << 20;
constexpr size_t kFillerLinesInBlock = kFillerBlock / kFillerLine;
constexpr size_t kBlockDigitsAt = 36;

// One mebibyte of an old log's lines, each numbered by its block and its place in it, so that no two are alike.
class Filler {
 public:
  Filler() {
    for (size_t line = 0; line < kFillerLinesInBlock; ++line) {
      std::string text = Platform::Format("20240101.000000\tI\t4\tRequestProcessor\told %08u.%05zu ", 0u, line);
      text.resize(kFillerLine - 2, '-');
      block_ += text + "\r\n";
    }
  }

  const std::string& Block(size_t number) {
    const std::string digits = Platform::Format("%08zu", number);
    for (size_t line = 0; line < kFillerLinesInBlock; ++line) {
      block_.replace(line * kFillerLine + kBlockDigitsAt, digits.size(), digits);
    }
    return block_;
  }

 private:
  std::string block_;
};

void WriteOldLog(size_t mebibytes) {
  Filler filler;
  const KernelHandle file(CreateFileA(kLogPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  Require(static_cast<bool>(file), "making the old log");
  for (size_t block = 0; block < mebibytes; ++block) {
    Require(Platform::WriteBytes(file.Get(), filler.Block(block)), "writing the old log");
  }
}

// Whether fwsdkold.txt begins with the whole old log, byte for byte.
bool HoldsTheOldLog(size_t mebibytes) {
  const KernelHandle file = OpenForReading(kOldLogPath);
  if (!file) return false;
  Filler filler;
  std::string block(kFillerBlock, '\0');
  for (size_t number = 0; number < mebibytes; ++number) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), block.data(), kFillerBlock, &read, nullptr) || read != kFillerBlock ||
        block != filler.Block(number)) {
      return false;
    }
  }
  return true;
}

// Waits until the roll-over has copied that many bytes of the old log, while the roller is still at it.
bool CopyReaches(uint64_t bytes, const Process& roller) {
  while (SizeOf(kOldLogPath) < bytes) {
    if (!roller.Running()) return false;
    Sleep(1);
  }
  return true;
}

struct ClientPlan {
  std::string name;
  std::string script;
  int lines;
};

// Checks one roll-over run: the old log whole in fwsdkold.txt, followed by nothing but whole client lines; the log
// of nothing but client lines; every client line once and in order.
// What the runs of one kind found, all told.
struct Tally {
  int runs = 0, oldWhole = 0, lost = 0, duplicated = 0, disordered = 0, torn = 0;
  int64_t nuls = 0, misplaced = 0;
  CounterTotals counters;
  double quickest = 1e9, slowest = 0;

  void Add(bool whole, const LogReader& reader, const CounterTotals& totals, double rollover) {
    ++runs;
    oldWhole += whole;
    lost += reader.Lost();
    duplicated += reader.Duplicated();
    disordered += reader.Disordered();
    torn += reader.Torn();
    nuls += reader.Nuls();
    misplaced += reader.Misplaced();
    counters.Add(totals);
    quickest = std::min(quickest, rollover);
    slowest = std::max(slowest, rollover);
  }

  std::string Summary() const {
    return Platform::Format(
        "the old log whole in %d of %d, %d lines lost, %d duplicated, %d writers out of order, %d torn, "
        "%lld NULs, %lld old lines out of place; %s; roll-over %.2f to %.2f s",
        oldWhole, runs, lost, duplicated, disordered, torn, static_cast<long long>(nuls),
        static_cast<long long>(misplaced), counters.Summary().c_str(), quickest, slowest);
  }
};

Tally& RolloverTally() {
  static Tally tally;
  return tally;
}

bool CheckRollover(size_t mebibytes, const std::vector<ClientPlan>& clients, int run, double rollover,
                   const char* what) {
  std::map<std::string, int> expected;
  for (const ClientPlan& client : clients) expected[client.name] = client.lines;
  const bool oldWhole = HoldsTheOldLog(mebibytes);
  LogReader reader(expected);
  const std::string after = ReadFrom(kOldLogPath, mebibytes * kFillerBlock);
  reader.Read(after);
  reader.Read(ReadFrom(kLogPath));
  CounterTotals totals;
  for (const ClientPlan& client : clients) totals.Add(LoadResult(client.name));
  // Each run on its own line, for whoever watches; the figures of all runs together come at the end.
  std::fprintf(stderr, "run %d: %s; fwsdkold.txt %s%s (%zu bytes after it); %s; %s; roll-over %.2f s\n", run, what,
               oldWhole ? "holds the whole old log of " : "LACKS the whole old log of ",
               Platform::Format("%zu MiB", mebibytes).c_str(), after.size(), reader.Summary().c_str(),
               totals.Summary().c_str(), rollover);
  RolloverTally().Add(oldWhole, reader, totals, rollover);
  return oldWhole && reader.AllWell();
}

void PrepareRollover(size_t mebibytes) {
  DeleteFileA(kOldLogPath);
  WriteOldLog(mebibytes);
  CreateDirectoryA(kResultFolder, nullptr);
}

void Reset(std::initializer_list<const char*> signals) {
  for (const char* signal : signals) ResetEvent(Signal(signal));
}

constexpr char kOpenAndClose[] = "open line line line close";

// The roll-over of a long-grown log while clients come and go.
bool RunLongRollover(int run, size_t mebibytes) {
  Reset({"a.ready", "b.ready", "c.ready", "a.end", "b.end", "rolled"});
  PrepareRollover(mebibytes);
  const uint64_t size = mebibytes * kFillerBlock;
  const std::vector<ClientPlan> plans = {
      {"r", kOpenAndClose, 3},
      // Ends its process in the middle of the copy, still keeping its lines.
      {"a", "open line line raise:a.ready await:a.end line close", 3},
      // Ends its connection later in the copy, and connects again after the roll-over.
      {"b", "open line line raise:b.ready await:b.end line close await:rolled open line line line close", 6},
      // Keeps its connection through the roll-over.
      {"c", "open line line raise:c.ready await:rolled line line close", 4},
  };
  const auto start = Clock::now();
  Process roller = StartClient("r", plans[0].script);
  Require(CopyReaches(1, roller), "the roll-over starting");
  std::vector<Process> clients;
  for (size_t client = 1; client < plans.size(); ++client)
    clients.push_back(StartClient(plans[client].name, plans[client].script));
  for (const char* ready : {"a.ready", "b.ready", "c.ready"}) Await(ready);
  const bool inCopy = CopyReaches(size / 2, roller);
  Raise("a.end");
  clients[0].Wait();
  const bool stillInCopy = CopyReaches(size * 3 / 4, roller) && roller.Running();
  Raise("b.end");
  roller.Wait();
  const double rollover = Seconds(Clock::now() - start);
  Raise("rolled");
  for (size_t client = 1; client < clients.size(); ++client) clients[client].Wait();
  // Otherwise the run did not show what it is for; a larger log gives the clients more time.
  const bool timely = inCopy && stillInCopy;
  return CheckRollover(mebibytes, plans, run, rollover,
                       timely ? "a ended in the copy, b closed in it and came back, c stayed"
                              : "the copy ended before a and b did, which the run needs") &&
         timely;
}

constexpr size_t kMidSizedLog = 100;

// A roller stopped a third of the way through, as in a debugger, while two clients connect and close; one of them
// ends its process meanwhile, the other once the roller has gone on and finished.
bool RunStoppedRollover(int run) {
  Reset({"e.ready", "e.end"});
  PrepareRollover(kMidSizedLog);
  const std::vector<ClientPlan> plans = {
      {"r", kOpenAndClose, 3},
      {"d", kOpenAndClose, 3},
      {"e", "open line line line close raise:e.ready await:e.end", 3},
  };
  const auto start = Clock::now();
  Process roller = StartClient("r", plans[0].script);
  Require(CopyReaches(kMidSizedLog * kFillerBlock / 3, roller), "the roll-over reaching a third");
  roller.Suspend(true);
  const auto stopped = Clock::now();
  Process ended = StartClient("d", plans[1].script);
  Process staying = StartClient("e", plans[2].script);
  ended.Wait();
  Await("e.ready");
  // As long as someone looking at it in a debugger would keep it.
  while (Clock::now() < stopped + 2s) Sleep(10);
  const double stoppedFor = Seconds(Clock::now() - stopped);
  roller.Suspend(false);
  roller.Wait();
  const double rollover = Seconds(Clock::now() - start);
  Raise("e.end");
  staying.Wait();
  return CheckRollover(kMidSizedLog, plans, run, rollover,
                       Platform::Format("roller stopped %.2f s, d ended meanwhile, e after it", stoppedFor).c_str());
}

// A roller killed a third of the way through with two clients waiting. The next open takes its lock over and rolls
// the whole log over again; one client ends then, the other connects again.
bool RunKilledRollover(int run) {
  Reset({"f.ready", "g.ready", "f.end", "g.again"});
  PrepareRollover(kMidSizedLog);
  const std::vector<ClientPlan> plans = {
      {"f", "open line line line close raise:f.ready await:f.end", 3},
      {"g", "open line line line close raise:g.ready await:g.again open line line line close", 6},
      {"x", kOpenAndClose, 3},
  };
  Process roller = StartClient("r", kOpenAndClose);
  Require(CopyReaches(kMidSizedLog * kFillerBlock / 3, roller), "the roll-over reaching a third");
  // Held there, so that the clients surely connect before the copy is done.
  roller.Suspend(true);
  Process ending = StartClient("f", plans[0].script);
  Process again = StartClient("g", plans[1].script);
  Await("f.ready");
  Await("g.ready");
  roller.Kill();
  const uint64_t leftBehind = SizeOf(kOldLogPath);
  const auto start = Clock::now();
  Process next = StartClient("x", plans[2].script);
  next.Wait();
  const double rollover = Seconds(Clock::now() - start);
  Raise("f.end");
  Raise("g.again");
  ending.Wait();
  again.Wait();
  const bool midway = leftBehind < kMidSizedLog * kFillerBlock;
  return CheckRollover(kMidSizedLog, plans, run, rollover,
                       Platform::Format("roller killed with fwsdkold.txt at %llu bytes%s, f ended after, g came back",
                                        static_cast<unsigned long long>(leftBehind),
                                        midway ? "" : " (someone else rolled the log over while it held the lock)")
                           .c_str()) &&
         midway;
}

template <class OneRun>
bool Repeat(int runs, OneRun oneRun) {
  // The log makes the lock and its folder, as it does for its first line.
  SdkLogFile::Instance();
  SdkLogFile::DeleteInstance();
  int failed = 0;
  for (int run = 1; run <= runs; ++run) failed += !oneRun(run);
  std::printf("%d of %d runs held: %s\n", runs - failed, runs, RolloverTally().Summary().c_str());
  return failed == 0;
}

int Number(int argc, char** argv, int at, int otherwise) { return argc > at ? std::atoi(argv[at]) : otherwise; }

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc >= 2 ? argv[1] : "";
  if (mode == "writer" && argc == 4) return FullSpeedWriter(argv[2], std::atoi(argv[3]));
  if (mode == "client" && argc >= 3) return ScriptedClient(argv[2], {argv + 3, argv + argc});
  bool held = false;
  if (mode == "full-speed" && argc <= 3) {
    // A writer's lines are numbered in six digits.
    const int lines = Number(argc, argv, 2, kFullSpeedLines);
    if (lines < 1 || lines > 999'999) Abort("LINES must be 1 to 999999");
    held = RunFullSpeed(lines);
  } else if (mode == "long-rollover" && argc <= 4) {
    const size_t mebibytes = Number(argc, argv, 3, 1536);
    held = Repeat(Number(argc, argv, 2, 10), [&](int run) { return RunLongRollover(run, mebibytes); });
  } else if (mode == "stopped-rollover" && argc <= 3) {
    held = Repeat(Number(argc, argv, 2, 3), RunStoppedRollover);
  } else if (mode == "killed-rollover" && argc <= 3) {
    held = Repeat(Number(argc, argv, 2, 3), RunKilledRollover);
  } else {
    std::fputs(
        "usage: log_lock_bench full-speed [LINES] | long-rollover [RUNS] [MIB] | stopped-rollover [RUNS] | "
        "killed-rollover [RUNS]\n",
        stderr);
    return 2;
  }
  return held ? 0 : 1;
}
