#include "requestprocessor/support/fixture.h"

#include <mutex>

#include "standin/installation.h"
#include "support/files.h"

namespace {

std::mutex waitsLock;
std::vector<DWORD> waits;

// Short waits belong to the run-time library's locks.
void WINAPI NoteWait(DWORD milliseconds) {
  if (milliseconds < 10) return Sleep(milliseconds);
  const std::lock_guard guard(waitsLock);
  waits.push_back(milliseconds);
}

// Points the DLL's import of Sleep at NoteWait.
void InterceptWaits() {
  auto* const image = reinterpret_cast<BYTE*>(GetModuleHandleW(L"FWXMLRP2.dll"));
  const auto* headers =
      reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
  const auto& table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
  const auto sleep = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "Sleep"));
  for (void*& entry : std::span(reinterpret_cast<void**>(image + table.VirtualAddress), table.Size / sizeof(void*))) {
    if (entry != sleep) continue;
    DWORD protection = 0;
    VirtualProtect(&entry, sizeof entry, PAGE_READWRITE, &protection);
    entry = reinterpret_cast<void*>(NoteWait);
    VirtualProtect(&entry, sizeof entry, protection, &protection);
  }
}

std::filesystem::path InstalledHost() { return std::filesystem::path(StandIn::kProgramFolder) / StandIn::kHostProgram; }

}  // namespace

ProcessorTest::ProcessorTest() {
  InterceptWaits();
  Configure("");
  Restart();
}

ProcessorTest::~ProcessorTest() {
  client_.processor.Reset();
  EXPECT_EQ(host_->liveObjects, 0);
}

void ProcessorTest::Restart() {
  Script().StopInterfering();
  client_ = Client();
  host_->Stop();
  Script().ForgetCalls();
  Testing::WriteFile(kSdkFolder / "fwsdklog.txt", "");
  waits.clear();
}

void ProcessorTest::Configure(const std::string& ini) { Testing::WriteFile(kSdkFolder / "FWSDK.INI", ini); }

std::vector<DWORD>& ProcessorTest::Waits() { return waits; }

Texts ProcessorTest::TakeCalls() const {
  const Texts calls = Script().CallNames();
  Script().ForgetCalls();
  return calls;
}

void ProcessorTest::UserOpens(const std::filesystem::path& file, long mode) const {
  host_->running = true;
  host_->openFile = StandIn::OpenFile{file, mode};
}

HiddenInstallation::HiddenInstallation() { std::filesystem::rename(InstalledHost(), InstalledHost() += ".hidden"); }

HiddenInstallation::~HiddenInstallation() { std::filesystem::rename(InstalledHost() += ".hidden", InstalledHost()); }
