// Usage: log_bench line | lock-calls | unlocked-appends | lock-waits [SECONDS] [RUNS]
//   line              the microseconds of one line of the SDK log written with the lock that every process writing the
//                     log takes, and of one written by a log that has no lock because an event took the lock's name
//   lock-calls        the microseconds of one wait for that lock and of one release, when no other process wants it
//   unlocked-appends  nothing of the module: eight processes append lines to one file at once through FILE_APPEND_DATA,
//                     without a lock; prints how many of the lines came through whole
//   lock-waits        eight processes take the log's lock, write one line to the log and let go, at full speed, for
//                     SECONDS (4), RUNS times (3); prints the longest wait for the lock and its 99.9th and 99th
//                     percentiles in milliseconds, over all runs, and the longest of each run. This is what a writer
//                     that waits behind writers that only write a line must be ready to wait.

#include "platform/windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/handle.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/text.h"
#include "requestprocessor/sdk_log.h"
#include "support/timing.h"

namespace {

using Platform::KernelHandle;

constexpr wchar_t kLogLock[] = L"Global\\Varnik.Fenwold.SdkLog:C:/PROGRAMDATA/VARNIK/FENWOLD/FWSDKLOG.TXT";
constexpr int kLinesEachTurn = 100;
constexpr char kMessage[] = "Connection opened by app named 'Benchmark'";

void Require(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "%s failed with error %lu\n", what, GetLastError());
  std::exit(EXIT_FAILURE);
}

void MeasureLine() {
  const std::shared_ptr<SdkLogFile> unlocked = [] {
    const KernelHandle squatter(CreateEventW(nullptr, TRUE, FALSE, kLogLock));
    Require(static_cast<bool>(squatter), "taking the lock's name");
    auto log = SdkLogFile::Instance();
    SdkLogFile::DeleteInstance();
    return log;
  }();
  const std::shared_ptr<SdkLogFile> locked = SdkLogFile::Instance();
  const auto writeLines = [](SdkLogFile& log) {
    for (int line = 0; line < kLinesEachTurn; ++line) log.Info("RequestProcessor", kMessage);
  };
  Bench::PrintWallTimes([&] { writeLines(*locked); }, [&] { writeLines(*unlocked); }, kLinesEachTurn);
}

void MeasureLockCalls() {
  // The log makes the lock, as it does for its first line.
  const auto log = SdkLogFile::Instance();
  const KernelHandle lock(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kLogLock));
  Require(static_cast<bool>(lock), "opening the lock");
  constexpr int kCalls = 20000;
  std::chrono::steady_clock::duration waiting{}, releasing{};
  for (int call = 0; call < kCalls; ++call) {
    const auto start = std::chrono::steady_clock::now();
    Require(WaitForSingleObject(lock.Get(), INFINITE) == WAIT_OBJECT_0, "waiting");
    const auto taken = std::chrono::steady_clock::now();
    Require(ReleaseMutex(lock.Get()), "releasing");
    releasing += std::chrono::steady_clock::now() - taken;
    waiting += taken - start;
  }
  const auto each = [&](auto total) { return std::chrono::duration<double, std::micro>(total).count() / kCalls; };
  std::printf("%f %f\n", each(waiting), each(releasing));
}

constexpr int kAppenders = 8;
constexpr int kAppendedLines = 2000;
constexpr wchar_t kAppendsGo[] = L"Local\\LogBench.AppendsGo";
constexpr wchar_t kAppendersReady[] = L"Local\\LogBench.AppendersReady";
constexpr char kAppendedFile[] = "C:\\appends.txt";

std::string AppendedLine(int appender, int line) {
  return Platform::Format("appender %d line %04d %s\r\n", appender, line, std::string(64, '.').c_str());
}

int Append(int appender) {
  const KernelHandle file(CreateFileA(kAppendedFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  const KernelHandle ready(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, kAppendersReady));
  const KernelHandle go(OpenEventW(SYNCHRONIZE, FALSE, kAppendsGo));
  Require(file && ready && go && ReleaseSemaphore(ready.Get(), 1, nullptr), "getting ready");
  WaitForSingleObject(go.Get(), INFINITE);
  for (int line = 0; line < kAppendedLines; ++line) {
    const std::string text = AppendedLine(appender, line);
    DWORD written = 0;
    Require(WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr), "appending");
  }
  return EXIT_SUCCESS;
}

void CountUnlockedAppends() {
  DeleteFileA(kAppendedFile);
  const KernelHandle ready(CreateSemaphoreW(nullptr, 0, kAppenders, kAppendersReady));
  const KernelHandle go(CreateEventW(nullptr, TRUE, FALSE, kAppendsGo));
  const std::wstring program = Platform::ModulePath(nullptr);
  std::vector<KernelHandle> appenders;
  for (int appender = 0; appender < kAppenders; ++appender) {
    const std::wstring commandLine = Platform::QuoteArgument(program) + L" append " + std::to_wstring(appender);
    appenders.push_back(Platform::StartProcess(program, commandLine, 0));
    Require(static_cast<bool>(appenders.back()), "starting an appender");
  }
  for (int appender = 0; appender < kAppenders; ++appender) WaitForSingleObject(ready.Get(), INFINITE);
  SetEvent(go.Get());
  for (const KernelHandle& appender : appenders) WaitForSingleObject(appender.Get(), INFINITE);

  const KernelHandle file(
      CreateFileA(kAppendedFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  std::string text(GetFileSize(file.Get(), nullptr), '\0');
  DWORD read = 0;
  Require(ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr), "reading");
  std::set<std::string, std::less<>> found;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    found.insert(text.substr(start, end + 1 - start));
  }
  int whole = 0;
  for (int appender = 0; appender < kAppenders; ++appender) {
    for (int line = 0; line < kAppendedLines; ++line) whole += found.contains(AppendedLine(appender, line));
  }
  std::printf("%d of %d lines whole, %lu bytes of %zu\n", whole, kAppenders * kAppendedLines, read,
              kAppenders * kAppendedLines * AppendedLine(0, 0).size());
}

constexpr int kLockWriters = 8;
constexpr wchar_t kLockWritersGo[] = L"Local\\LogBench.LockWritersGo";
constexpr wchar_t kLockWritersReady[] = L"Local\\LogBench.LockWritersReady";
constexpr char kLogPath[] = "C:\\ProgramData\\Varnik\\Fenwold\\fwsdklog.txt";

void EmptyLog() {
  KernelHandle(
      CreateFileA(kLogPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, TRUNCATE_EXISTING, 0, nullptr));
}

std::string WaitsFile(int writer) { return Platform::Format("C:\\lock-waits-%d.bin", writer); }

// One writer: what the log does for each line once its text is made, with a wait that has no limit, so that every
// wait is seen whole. The microseconds of each wait go to the writer's file at the end.
int WriteUnderLock(int writer, int seconds) {
  const KernelHandle lock(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kLogLock));
  const KernelHandle file = Platform::OpenLogFile(kLogPath);
  const KernelHandle ready(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, kLockWritersReady));
  const KernelHandle go(OpenEventW(SYNCHRONIZE, FALSE, kLockWritersGo));
  Require(lock && file && ready && go && ReleaseSemaphore(ready.Get(), 1, nullptr), "getting ready");
  std::vector<float> waits;
  waits.reserve(4'000'000);
  WaitForSingleObject(go.Get(), INFINITE);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (int line = 0; std::chrono::steady_clock::now() < end; ++line) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // 110 bytes with its line end, as a line of a connection is.
    const std::string text = Platform::Format(
        "%d%02d%02d.%02d%02d%02d\tI\t%lu\tRequestProcessor\twriter %d line %07d %s", now.wYear, now.wMonth, now.wDay,
        now.wHour, now.wMinute, now.wSecond, GetCurrentProcessId(), writer, line, std::string(33, '.').c_str());
    const auto start = std::chrono::steady_clock::now();
    const DWORD outcome = WaitForSingleObject(lock.Get(), INFINITE);
    const auto taken = std::chrono::steady_clock::now();
    Require(outcome == WAIT_OBJECT_0, "waiting for the lock");
    const bool written = Platform::WriteLogLine(file.Get(), text);
    Require(ReleaseMutex(lock.Get()) && written, "writing a line");
    waits.push_back(std::chrono::duration<float, std::micro>(taken - start).count());
  }
  FILE* out = std::fopen(WaitsFile(writer).c_str(), "wb");
  Require(out && std::fwrite(waits.data(), sizeof(float), waits.size(), out) == waits.size() && std::fclose(out) == 0,
          "saving the waits");
  return EXIT_SUCCESS;
}

// The waits of one run of all writers, in microseconds.
std::vector<float> RunLockWriters(int seconds) {
  const KernelHandle ready(CreateSemaphoreW(nullptr, 0, kLockWriters, kLockWritersReady));
  const KernelHandle go(CreateEventW(nullptr, TRUE, FALSE, kLockWritersGo));
  const std::wstring program = Platform::ModulePath(nullptr);
  std::vector<KernelHandle> writers;
  for (int writer = 0; writer < kLockWriters; ++writer) {
    const std::wstring commandLine = Platform::QuoteArgument(program) + L" write-under-lock " +
                                     std::to_wstring(writer) + L" " + std::to_wstring(seconds);
    writers.push_back(Platform::StartProcess(program, commandLine, 0));
    Require(static_cast<bool>(writers.back()), "starting a writer");
  }
  for (int writer = 0; writer < kLockWriters; ++writer) WaitForSingleObject(ready.Get(), INFINITE);
  SetEvent(go.Get());
  std::vector<float> waits;
  for (int writer = 0; writer < kLockWriters; ++writer) {
    DWORD status = 1;
    WaitForSingleObject(writers[writer].Get(), INFINITE);
    Require(GetExitCodeProcess(writers[writer].Get(), &status) && status == 0, "a writer");
    const auto saved = Platform::ReadWholeFile(Platform::ToWide(WaitsFile(writer)));
    Require(saved && saved->size() % sizeof(float) == 0, "reading a writer's waits");
    const size_t first = waits.size();
    waits.resize(first + saved->size() / sizeof(float));
    std::memcpy(waits.data() + first, saved->data(), saved->size());
  }
  return waits;
}

void MeasureLockWaits(int seconds, int runs) {
  // The log makes the lock and its folder, as it does for its first line.
  const auto log = SdkLogFile::Instance();
  std::vector<float> all;
  std::string longestOfEach;
  for (int run = 0; run < runs; ++run) {
    EmptyLog();
    const std::vector<float> waits = RunLockWriters(seconds);
    longestOfEach += Platform::Format(" %.2f", *std::ranges::max_element(waits) / 1000);
    all.insert(all.end(), waits.begin(), waits.end());
  }
  EmptyLog();
  std::ranges::sort(all);
  const auto percentile = [&](double share) {
    return all[std::min(all.size() - 1, static_cast<size_t>(share * static_cast<double>(all.size())))] / 1000;
  };
  std::printf(
      "longest %.2f ms, 99.9%% %.3f ms, 99%% %.3f ms, median %.3f ms of %zu waits (%d writers, %d runs of %d s;"
      " longest of each run:%s ms)\n",
      all.back() / 1000, percentile(0.999), percentile(0.99), percentile(0.5), all.size(), kLockWriters, runs, seconds,
      longestOfEach.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc >= 2 ? argv[1] : "";
  if (mode == "line" && argc == 2) {
    MeasureLine();
  } else if (mode == "lock-calls" && argc == 2) {
    MeasureLockCalls();
  } else if (mode == "unlocked-appends" && argc == 2) {
    CountUnlockedAppends();
  } else if (mode == "append" && argc == 3) {
    return Append(std::atoi(argv[2]));
  } else if (mode == "lock-waits" && argc <= 4) {
    MeasureLockWaits(argc >= 3 ? std::atoi(argv[2]) : 4, argc >= 4 ? std::atoi(argv[3]) : 3);
  } else if (mode == "write-under-lock" && argc == 4) {
    return WriteUnderLock(std::atoi(argv[2]), std::atoi(argv[3]));
  } else {
    std::fputs("usage: log_bench line|lock-calls|unlocked-appends|lock-waits [SECONDS] [RUNS]\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
