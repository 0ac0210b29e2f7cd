// fww.exe, the stand-in host as a COM server of its own.
//
//   fww [-OSU|-OMU|-D "company file"]   opens the file for a single user, for several, or in the default mode
//
// It exits when its last client has gone, when it is told to close, or when no client comes.

#include "platform/windows.h"

#include <shlwapi.h>

#include <fstream>

#include "idl/host.h"
#include "platform/com_apartment.h"
#include "platform/com_error.h"
#include "platform/text.h"
#include "standin/host/classes.h"
#include "standin/installation.h"

namespace StandIn {
namespace {

constexpr UINT kFirstClientWaitMs = 20'000;
// How long a host that was told to close waits for its clients to let go. The one that told it still needs its answer.
constexpr UINT kClosingWaitMs = 1'000;

void RevokeActive(DWORD registration) { RevokeActiveObject(registration, nullptr); }

class ServerHost : public Host {
 public:
  void Serve() {
    const auto factory = MakeFactory(shared_from_this(), CLSID_HostApplication);
    classObject_ = RegisterClassObject(CLSID_HostApplication, *factory, CLSCTX_LOCAL_SERVER);
    // The running object table is how the finders see the host without starting one.
    Platform::ThrowIfFailed(
        RegisterActiveObject(factory.Get(), CLSID_HostApplication, ACTIVEOBJECT_STRONG, activeObject_.Put()));

    SetTimer(nullptr, 0, kFirstClientWaitMs, nullptr);
    for (MSG message; (running || liveObjects > 0) && GetMessageW(&message, nullptr, 0, 0) > 0;) {
      if (message.message == WM_TIMER && (!running || liveObjects == 0)) break;
      DispatchMessageW(&message);
    }
    Stop();
  }

  // Withdraws at once, so that the next client starts a new host instead of meeting this one on its way out.
  void Stop() override {
    Host::Stop();
    activeObject_.Reset();
    classObject_.Reset();
    SetTimer(nullptr, 0, kClosingWaitMs, nullptr);
  }

  void OnLastObjectReleased() override { Stop(); }

  void ShowUsageRecord(std::wstring_view record) override {
    std::ofstream(std::filesystem::path(CurrentFile().path + kUsageFileSuffix), std::ios::app)
        << Platform::ToAnsi(record, CP_UTF8) << '\n';
  }

 private:
  ClassRegistration classObject_;
  Platform::UniqueHandle<DWORD, RevokeActive> activeObject_;
};

}  // namespace
}  // namespace StandIn

int main() {
  const Platform::ComApartment apartment;
  return Platform::ComBoundary([] {
    const auto host = std::make_shared<StandIn::ServerHost>();
    host->script.SetRecording(false);
    host->Start(PathGetArgsW(GetCommandLineW()));
    host->Serve();
    return S_OK;
  });
}
