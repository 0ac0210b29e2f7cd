// What a test makes the host's objects do, and the record of the calls they got.
//
// A call is named "Object.Method", with the method as idl/host.h spells it: "Application.get_CompanyFileIsOpen".
// Creating a class is the call "Object.Create". Where a name is asked for, the method alone means any object's.
// The objects: Locator, InstanceFinder, RunningInstanceFinder, InstallationFinder, DataFileInfo, InstallationInfo,
// RunningInstanceInfo, ExecutableInfo, Application, Version, GlobalCommands, RequestProcessor, AuthPrefSettings,
// AppInfo, CompanyFile, UsageSink, SubscriptionManager, CallerIdentity, Remote and Online.
#pragma once

#include "platform/windows.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StandIn {

struct Call {
  std::string name;
  // The inputs in order: texts in UTF-8 (a null BSTR is empty), numbers and dates in decimal, "object" or "null".
  std::vector<std::string> arguments;
};

class Script {
 public:
  static constexpr std::size_t kAlways = std::numeric_limits<std::size_t>::max();

  // The next `times` calls of that name do nothing but return the code, with error information when there is a
  // description. A success code gives the answer of a host that found nothing: the results are left untouched.
  void Fail(std::string name, HRESULT code, std::wstring description = {}, std::size_t times = kAlways);
  // The same for one call of whatever name, after `index` others from now.
  void FailCallAt(std::size_t index, HRESULT code, std::wstring description = {});
  // Runs the action at the start of every call of that name.
  void Before(std::string name, std::function<void()> action);
  // Takes back everything that the three above arranged.
  void StopInterfering();

  // QueryInterface for this interface, or creation of this class, fails with the code and is not recorded.
  void WithholdInterface(REFIID id, HRESULT code = E_NOINTERFACE);
  void WithholdClass(REFCLSID id, HRESULT code = REGDB_E_CLASSNOTREG);
  void Offer(REFGUID id);

  // With recording off, calls cost next to nothing and leave nothing behind.
  void SetRecording(bool recording) { recording_ = recording; }
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<std::string> CallNames() const;
  std::size_t Count(std::string_view name) const;
  // Throws std::out_of_range when there was no such call.
  const Call& Last(std::string_view name) const;
  void ForgetCalls() { calls_.clear(); }

  // The rest is for the objects.
  bool IsRecording() const { return recording_; }
  // Takes note of a call, and gives the code that is to stand in for its work, if any.
  std::optional<HRESULT> Intercept(std::string_view object, std::string_view method,
                                   std::vector<std::string> arguments);
  // S_OK unless the interface or class is withheld.
  [[nodiscard]] HRESULT Availability(REFGUID id) const;

 private:
  struct Fault {
    std::string name;  // empty for any call
    HRESULT code;
    std::wstring description;
    std::size_t times;
    std::size_t firstCall;
  };

  std::vector<Fault> faults_;
  std::vector<std::pair<std::string, std::function<void()>>> actions_;
  std::vector<std::pair<GUID, HRESULT>> withheld_;
  std::vector<Call> calls_;
  std::size_t callsSoFar_ = 0;
  bool recording_ = true;
};

}  // namespace StandIn
