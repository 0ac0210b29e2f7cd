// The settings that decide whether publishing puts the thread's last-error code back.

#include "platform/windows.h"

#include <shlwapi.h>

#include <atomic>

#include "fileaccess/location_directory.h"
#include "settings/rerouted_ini_functions.h"
#include "util/error_context.h"
#include "util/ops_engine.h"

namespace Util {
namespace {

constexpr char kSection[] = "SetLastError";
constexpr char kKey[] = "Enabled";
constexpr int kOn = 1;
// The place that the INI-shim log knows the read by; it does not follow this file.
constexpr int kReadLine = 54;

enum class Switches { Unread, BeingRead, On, Off };
constinit std::atomic<Switches> switches = Switches::Unread;

Switches ReadSwitches() noexcept {
  try {
    const int host = ErrorContext::ReadHostSwitch(ErrorContext::BuildSwitchPath("FWW.INI").CStr());
    const int component =
        ErrorContext::ReadComponentSwitch(ErrorContext::BuildSwitchPath("components\\OCD_SetLastError.INI").CStr());
    return host == kOn && component == kOn ? Switches::On : Switches::Off;
  } catch (...) {
    return Switches::On;
  }
}

}  // namespace

TString ErrorContext::BuildSwitchPath(const char* name) {
  TString folder;
  GetLocationDirectory(folder, LocationKind::CommonVersionData);
  return folder.IsEmpty() ? folder : folder + name;
}

int ErrorContext::ReadHostSwitch(const char* path) {
  return _UtilGetPrivateProfileInt(kSection, kKey, kOn, path, "src\\errorcontext", kReadLine);
}

int ErrorContext::ReadComponentSwitch(const char* path) {
  return PathFileExistsA(path) ? static_cast<int>(GetPrivateProfileIntA(kSection, kKey, kOn, path)) : kOn;
}

// Reading takes the locks of the redirector and the settings store, and may itself publish. So nobody waits for the one
// reader: until it is done, the default holds. Creating the redirector publishes nothing, so it cannot lead here.
bool OpsEngine::RestoresLastError() {
  Switches seen = switches;
  if (seen == Switches::Unread && switches.compare_exchange_strong(seen, Switches::BeingRead))
    switches = seen = ReadSwitches();
  return seen != Switches::Off;
}

}  // namespace Util
