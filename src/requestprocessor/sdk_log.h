// The SDK log, fwsdklog.txt. Code writes to it through an SdkLogSource:
//   kProcessorLog.Info("Connection closed.");
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/handle.h"
#include "requestprocessor/sdk_string.h"

// The values of [Log] Level. Information, warning and error lines are written at every level.
enum class SdkLogLevel { Info = 1, Warning = 2, Error = 3, Debug = 4, Verbose = 5 };

// What the process's log did because the machine-wide lock was busy or missing. For measurements.
struct SdkLogCounters {
  uint64_t linesKept = 0;         // lines that found the lock busy and were kept in memory
  uint64_t largestKept = 0;       // the most bytes kept at once
  int64_t longestKeptUs = 0;      // the longest time from keeping a line to writing it, in microseconds
  uint64_t linesWithoutLock = 0;  // lines written without the lock: past the bound, or with no mutex to be had
  uint64_t rollOversPutOff = 0;   // opens of an oversized log that could not have the lock in time
  uint64_t keptNow = 0;           // bytes kept at this moment (the process-end write takes what is left)
};

// The open log file and its level, shared by all threads; other processes write the same file. A line that cannot be
// written is dropped. A line that finds the machine-wide lock busy is kept in memory and written, in its place among
// the process's lines, by the next line, open or close that has the lock, or at process end.
class SdkLogFile : public std::enable_shared_from_this<SdkLogFile> {
 public:
  // The first call reads the level and rolls a large file over if it can have the machine-wide lock. So does the first
  // call after DeleteInstance.
  static std::shared_ptr<SdkLogFile> Instance();
  // Tries once more to write the kept lines. The file is closed once no other thread is writing through it.
  static void DeleteInstance();
  static SdkLogCounters Counters();

  // A null source and an HRESULT of 0 are left out of the line.
  void Info(const char* source, std::string_view message);
  void Warning(const char* source, std::string_view message, HRESULT hr = S_OK);
  void Error(const char* source, std::string_view message, HRESULT hr = S_OK);
  void Debug(const char* source, std::string_view message, HRESULT hr = S_OK);
  void Verbose(const char* source, std::string_view message, HRESULT hr = S_OK);
  // Appends the number to the text and writes that, if debug lines are on.
  void DebugNumber(sdk_string& text, int64_t number, const char* source);
  void EmptyLine();

  bool IsDebugEnabled() const { return level_ >= SdkLogLevel::Debug; }
  bool IsVerboseEnabled() const { return level_ >= SdkLogLevel::Verbose; }

 private:
  // The machine-wide lock of the file as this log object opened it: a working mutex, none to be had at all (the name
  // is another kind of object's, or closed to this account), or a failure that the next log object tries again.
  struct MachineLock {
    Platform::KernelHandle mutex;
    bool noneToBeHad = false;
  };

  static MachineLock OpenMachineLock(const std::string& path);
  SdkLogFile(const std::string& folder, bool sizeLimited, SdkLogLevel level);
  Platform::KernelHandle OpenWithRollover(const std::string& folder, bool sizeLimited) const;
  void WriteEntry(char letter, const char* source, std::string_view message, HRESULT hr);
  void WriteLine(std::string_view line);
  void Keep(std::string bytes);
  static void WriteKeptAtProcessEnd() noexcept;

  // Every process takes it to write a line or to roll the log over. Made before the file is opened, because opening
  // may roll it over.
  const MachineLock lock_;
  const Platform::KernelHandle file_;
  const SdkLogLevel level_;
};

// Writes to the current log under one source name. Nothing here throws, so it may be used in handlers and destructors.
class SdkLogSource {
 public:
  constexpr explicit SdkLogSource(const char* name) : name_(name) {}

  void Info(std::string_view message) const noexcept;
  void Warning(std::string_view message, HRESULT hr = S_OK) const noexcept;
  void Error(std::string_view message, HRESULT hr = S_OK) const noexcept;
  void Debug(std::string_view message, HRESULT hr = S_OK) const noexcept;
  void Verbose(std::string_view message, HRESULT hr = S_OK) const noexcept;

 private:
  const char* name_;
};

inline constexpr SdkLogSource kProcessorLog("RequestProcessor");

// Both end in a backslash. The log's folder is created when it is missing.
sdk_string GetSdkLogDirectory();
sdk_string GetModuleDirectory();
