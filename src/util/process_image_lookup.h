#pragma once

#include "platform/windows.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <optional>

#include "platform/handle.h"
#include "util/tstring.h"

// Finds the executables that processes run, through Toolhelp or else PSAPI. A failure is false and is not reported.
// Paths are asked for in their wide form, which names any file; the ANSI form may not.
class ProcessImageLookup {
 public:
  ProcessImageLookup() { Rebind(); }

  // Each replaces what was bound before.
  bool BindToolhelp();
  bool BindPsapi();
  bool Rebind() { return BindToolhelp() || BindPsapi(); }

  // The path in upper case, cut to `maxLength` characters, which is at most MAX_PATH. Through Toolhelp it is that of
  // the first module with ".EXE" in what is left.
  [[nodiscard]] bool GetProcessImagePath(uint32_t processId, Util::TStringW& path, int maxLength) const;
  // The same in the ANSI code page, which spells a character that it lacks with a look-alike or '?': such a path may
  // name another file, or none.
  [[nodiscard]] bool GetProcessImagePath(uint32_t processId, Util::TString& path, int maxLength) const;

  // True when the processes could be searched, which needs Toolhelp. Long and short forms of the path both match.
  [[nodiscard]] bool IsImageRunning(const Util::TString& path, bool* found) const;

  static bool PathsEqual(const Util::TString& left, const Util::TString& right);

 private:
  struct Toolhelp {
    decltype(&CreateToolhelp32Snapshot) snapshot;
    decltype(&Module32FirstW) firstModule;
    decltype(&Module32NextW) nextModule;
    decltype(&Process32FirstW) firstProcess;
    decltype(&Process32NextW) nextProcess;
  };

  void Load(const char* library);
  template <class Function>
  bool Bind(Function*& function, const char* name) const;
  bool AskToolhelp(uint32_t processId, Util::TStringW& path, int maxLength) const;
  bool AskPsapi(uint32_t processId, Util::TStringW& path, int maxLength) const;

  Platform::LibraryHandle library_;
  std::optional<Toolhelp> toolhelp_;
  decltype(&GetModuleFileNameExW) getModuleFileName_ = nullptr;
};
