// Other processes for tests: any command, a role of the test program itself, or a test in a process of its own.
#pragma once

#include "platform/windows.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/handle.h"

namespace Testing {

using Arguments = std::vector<std::string>;

// A running process whose output and errors are captured. It is killed when this object goes.
class ChildProcess {
 public:
  // A bare program name is looked for as Windows does.
  ChildProcess(const std::filesystem::path& program, const Arguments& arguments);
  ChildProcess(ChildProcess&&) = default;
  ~ChildProcess() { Kill(); }

  // The exit code. A process that outlasts the limit is killed and fails the test.
  DWORD Wait(std::chrono::seconds limit = std::chrono::seconds(240));
  void Kill();
  // Everything written so far, with "\n" for line ends.
  std::string Output() const;
  HANDLE Handle() const { return process_.Get(); }

 private:
  std::filesystem::path outputPath_;
  Platform::KernelHandle process_;
};

std::filesystem::path ThisProgram();

// Copies the test program to that path, making the folders above it, and gives the path back.
std::filesystem::path CopyThisProgram(const std::filesystem::path& copy);

// A program or DLL of this build.
std::filesystem::path BuiltFile(const std::filesystem::path& name);

// Starts the test program, or a copy of it, in a role defined with CHILD_ROLE.
ChildProcess StartChildRole(const std::string& role, Arguments arguments = {},
                            const std::filesystem::path& program = ThisProgram());

// Defines a role. Its body sees `arguments` and returns the exit code:
//   CHILD_ROLE(Writer) { return Write(arguments[0]) ? 0 : 1; }
#define CHILD_ROLE(name)                                                              \
  static int name##Role(const Testing::Arguments& arguments);                         \
  static const bool name##Registered = Testing::RegisterChildRole(#name, name##Role); \
  static int name##Role([[maybe_unused]] const Testing::Arguments& arguments)

// For behaviour that is settled once per process. The test runs again from its start (fixture included) in a new
// process, optionally of a copy of the test program, and only there goes on past this line.
#define CONTINUE_IN_FRESH_PROCESS(...) \
  if (!Testing::InFreshProcess()) return Testing::RerunCurrentTest(__VA_ARGS__)

bool InFreshProcess();
void RerunCurrentTest(const std::filesystem::path& program = ThisProgram());
bool RegisterChildRole(const std::string& name, int (*body)(const Arguments&));
std::optional<int> RunRequestedChildRole(int argc, char** argv);

}  // namespace Testing
