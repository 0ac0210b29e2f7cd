// Usage: log_bench line | lock-calls | unlocked-appends
//   line              the microseconds of one line of the SDK log written with the lock that every process writing the
//                     log takes, and of one written by a log that has no lock because an event took the lock's name
//   lock-calls        the microseconds of one wait for that lock and of one release, when no other process wants it
//   unlocked-appends  nothing of the module: eight processes append lines to one file at once through FILE_APPEND_DATA,
//                     without a lock; prints how many of the lines came through whole

#include "platform/windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
  } else {
    std::fputs("usage: log_bench line|lock-calls|unlocked-appends\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
