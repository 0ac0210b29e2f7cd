#include "requestprocessor/host/host_process.h"

#include <lmcons.h>
#include <psapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/text.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/host/version_info.h"
#include "requestprocessor/sdk_log.h"

using Platform::ComPtr;

namespace {

constexpr size_t kMostProcesses = 2048;
constexpr std::wstring_view kHostExecutables[] = {L"fww32.exe", L"FWW32.EXE", L"fww.exe", L"FWW.EXE"};

std::vector<DWORD> ProcessIds() {
  std::vector<DWORD> ids(kMostProcesses);
  DWORD size = 0;
  if (!EnumProcesses(ids.data(), kMostProcesses * sizeof(DWORD), &size)) {
    kProcessorLog.Debug("Failed on Enumerating Process List...");
    return {};
  }
  ids.resize(size / sizeof(DWORD));
  return ids;
}

bool IsHost(HANDLE process) {
  HMODULE executable = nullptr;
  DWORD size = 0;
  wchar_t name[MAX_PATH] = L"";
  return EnumProcessModules(process, &executable, sizeof executable, &size) &&
         GetModuleBaseNameW(process, executable, name, MAX_PATH) &&
         std::ranges::find(kHostExecutables, std::wstring_view(name)) != std::end(kHostExecutables);
}

ComPtr<IRunningInstanceInfo> DescribeExecutable(const ComPtr<IInstanceFinder>& finder, HANDLE process) {
  wchar_t path[MAX_PATH + 1] = L"";
  GetModuleFileNameExW(process, nullptr, path, MAX_PATH);
  return AskHost<ComPtr<IRunningInstanceInfo>>(finder, &IInstanceFinder::GetExecutableInfo, Platform::Bstr(path).Get());
}

std::string FoundText(DWORD processId) {
  char user[UNLEN + 1] = "";
  DWORD size = sizeof user;
  GetUserNameA(user, &size);
  return Platform::Format("Process Found -> %lu for Current User -> %s", processId, user);
}

}  // namespace

DWORD FindRunningHostInstance(const ComPtr<IInstanceFinder>& finder, short majorVersion, std::wstring_view flavor,
                              std::wstring_view skuName) {
  for (const DWORD id : ProcessIds()) {
    const Platform::KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    if (!process || !IsHost(process.Get())) continue;
    if (majorVersion == kAnyMajorVersion) {
      kProcessorLog.Debug(FoundText(id));
      return id;
    }

    const auto executable = DescribeExecutable(finder, process.Get());
    const VersionInfo info = ReadVersionInfo(executable);
    kProcessorLog.Debug(FoundText(id) +
                        Platform::Format(" with major version -> %d and Flavor -> %s", info.majorVersion,
                                         Platform::EscapeControlCharacters(Platform::ToAnsi(info.flavor)).c_str()));
    if (info.majorVersion != majorVersion) continue;
    if (ReadSkuName(executable).View() != skuName) return kOtherSkuRunning;
    if (info.flavor == flavor) return id;
  }
  return kNoHostProcess;
}
