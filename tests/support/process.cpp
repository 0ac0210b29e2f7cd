#include "support/process.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/module.h"
#include "platform/process.h"
#include "platform/text.h"
#include "support/files.h"

namespace Testing {
namespace {

constexpr std::string_view kRoleSwitch = "--child-role";
constexpr std::string_view kFreshSwitch = "--fresh-process";

bool inFreshProcess = false;

auto& Roles() {
  static std::map<std::string, int (*)(const Arguments&)> roles;
  return roles;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const Arguments& arguments)
    : outputPath_(MakeScratchFolder() / "output.txt") {
  std::wstring commandLine = Platform::QuoteArgument(program.native());
  for (const std::string& argument : arguments)
    commandLine += L' ' + Platform::QuoteArgument(Platform::ToWide(argument));

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const Platform::KernelHandle output(CreateFileW(outputPath_.c_str(), FILE_APPEND_DATA,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_NEW,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output.Get();
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    throw std::system_error(GetLastError(), std::system_category(), "cannot start " + program.string());
  }
  const Platform::KernelHandle thread(started.hThread);
  process_.Reset(started.hProcess);
}

DWORD ChildProcess::Wait(std::chrono::seconds limit) {
  if (WaitForSingleObject(process_.Get(), std::chrono::milliseconds(limit).count()) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "The child process did not end. Its output:\n" << Output();
    Kill();
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process_.Get(), &exitCode);
  return exitCode;
}

void ChildProcess::Kill() {
  if (!process_) return;
  TerminateProcess(process_.Get(), ERROR_PROCESS_ABORTED);
  WaitForSingleObject(process_.Get(), INFINITE);
}

std::string ChildProcess::Output() const {
  std::string output = ReadFile(outputPath_);
  std::erase(output, '\r');
  return output;
}

std::filesystem::path ThisProgram() { return Platform::ModulePath(nullptr); }

std::filesystem::path CopyThisProgram(const std::filesystem::path& copy) {
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(ThisProgram(), copy);
  return copy;
}

std::filesystem::path BuiltFile(const std::filesystem::path& name) { return ThisProgram().parent_path() / name; }

ChildProcess StartChildRole(const std::string& role, Arguments arguments, const std::filesystem::path& program) {
  arguments.insert(arguments.begin(), {std::string(kRoleSwitch), role});
  return ChildProcess(program, arguments);
}

bool InFreshProcess() { return inFreshProcess; }

void RerunCurrentTest(const std::filesystem::path& program) {
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
  // The child inherits GTEST_REPEAT, and a second run in it would no longer be in a fresh process. It inherits
  // GTEST_COLOR too, whose codes would stand inside the summary that tells whether it passed.
  ChildProcess child(program,
                     {std::string(kFreshSwitch), "--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_color=no"});
  const DWORD exitCode = child.Wait();
  const std::string output = child.Output();
  // Its own summary ends its output; one found anywhere else is quoted from a process of its own.
  const std::string_view summary = std::string_view(output).substr(0, output.find_last_not_of(" \r\n") + 1);
  const bool passed = summary.ends_with("[  PASSED  ] 1 test.");
  EXPECT_TRUE(exitCode == 0 && passed) << "In its own process (exit code " << exitCode << "):\n" << output;
}

// Two roles of one name would run whichever registered first, in any test that starts the other; stop the program
// before any test runs instead.
bool RegisterChildRole(const std::string& name, int (*body)(const Arguments&)) {
  if (Roles().emplace(name, body).second) return true;
  std::fprintf(stderr, "Two child roles are named %s\n", name.c_str());
  std::abort();
}

std::optional<int> RunRequestedChildRole(int argc, char** argv) {
  inFreshProcess = argc > 1 && argv[1] == kFreshSwitch;
  if (argc < 3 || argv[1] != kRoleSwitch) return std::nullopt;
  const int exitCode = Roles().at(argv[2])(Arguments(argv + 3, argv + argc));
  return exitCode == 0 && testing::Test::HasFailure() ? 1 : exitCode;
}

}  // namespace Testing
