// fwfinder.dll: the classes that run inside the client, and that find or start the fww.exe lying beside this library.

#include "platform/windows.h"

#include <filesystem>

#include "idl/host.h"
#include "platform/com_error.h"
#include "platform/handle.h"
#include "platform/module.h"
#include "platform/process.h"
#include "standin/host/classes.h"
#include "standin/installation.h"

namespace StandIn {
namespace {

using Platform::ComError;
using Platform::ComPtr;
using Platform::ThrowIfFailed;

constexpr DWORD kStartPollMs = 10;
constexpr ULONGLONG kStartLimitMs = 60'000;

ComPtr<IClassFactory> RunningHostFactory() {
  ComPtr<IUnknown> active;
  return GetActiveObject(CLSID_HostApplication, nullptr, active.Put()) == S_OK ? active.As<IClassFactory>() : nullptr;
}

Platform::KernelHandle StartHostProgram(const std::wstring& arguments) {
  const auto program =
      std::filesystem::path(Platform::ModulePath(Platform::ThisModule())).replace_filename(kHostProgram);
  const std::wstring commandLine = Platform::QuoteArgument(program.native()) + L" " + arguments;
  Platform::KernelHandle process = Platform::StartProcess(program, commandLine, DETACHED_PROCESS);
  if (!process) throw ComError(CO_E_SERVER_EXEC_FAILURE);
  return process;
}

class HostInOtherProcess : public Host {
 public:
  bool IsRunning() override { return static_cast<bool>(RunningHostFactory()); }

  void Start(const std::wstring& arguments) override {
    const Platform::KernelHandle process = StartHostProgram(arguments);
    const ULONGLONG limit = GetTickCount64() + kStartLimitMs;
    while (!IsRunning()) {
      const bool exited = WaitForSingleObject(process.Get(), kStartPollMs) != WAIT_TIMEOUT;
      if (exited || GetTickCount64() > limit) throw ComError(CO_E_SERVER_EXEC_FAILURE);
    }
  }

  ComPtr<IUnknown> Application() override {
    const ComPtr<IClassFactory> factory = RunningHostFactory();
    if (!factory) throw ComError(CO_E_SERVER_STOPPING);
    ComPtr<IUnknown> application;
    ThrowIfFailed(factory->CreateInstance(nullptr, IID_IUnknown, application.PutVoid()));
    return application;
  }

  void Stop() override {
    ComPtr<IHostApplication> application;
    ThrowIfFailed(Application().QueryTo(application));
    ComPtr<GlobalCommands> commands;
    ThrowIfFailed(application->get_GlobalCommands(commands.Put()));
    long closed = 0;
    ThrowIfFailed(commands->CloseInstance(product.majorVersion, &closed));
  }
};

}  // namespace
}  // namespace StandIn

// There is no DllCanUnloadNow: the library pins itself, for the reason that the module does.
STDAPI DllGetClassObject(REFCLSID classId, REFIID id, void** result) {
  Platform::PinThisModule();
  return Platform::ComBoundary([&] {
    const auto host = std::make_shared<StandIn::HostInOtherProcess>();
    host->script.SetRecording(false);
    return StandIn::MakeFactory(host, classId)->QueryInterface(id, result);
  });
}
