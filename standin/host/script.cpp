#include "standin/host/script.h"

#include <algorithm>
#include <stdexcept>

#include "idl/host.h"
#include "platform/com_error.h"

namespace StandIn {
namespace {

bool Matches(std::string_view wanted, std::string_view name) {
  return wanted.empty() || wanted == name || wanted == name.substr(name.find('.') + 1);
}

void SetDescription(const std::wstring& description) {
  if (description.empty()) {
    SetErrorInfo(0, nullptr);
  } else {
    Platform::PostErrorInfo(CLSID_HostApplication, IID_IHostApplication, description);
  }
}

}  // namespace

void Script::Fail(std::string name, HRESULT code, std::wstring description, std::size_t times) {
  faults_.push_back({std::move(name), code, std::move(description), times, callsSoFar_});
}

void Script::FailCallAt(std::size_t index, HRESULT code, std::wstring description) {
  faults_.push_back({"", code, std::move(description), 1, callsSoFar_ + index});
}

void Script::Before(std::string name, std::function<void()> action) {
  actions_.emplace_back(std::move(name), std::move(action));
}

void Script::StopInterfering() {
  faults_.clear();
  actions_.clear();
}

void Script::WithholdInterface(REFIID id, HRESULT code) {
  Offer(id);
  withheld_.emplace_back(id, code);
}

void Script::WithholdClass(REFCLSID id, HRESULT code) { WithholdInterface(id, code); }

void Script::Offer(REFGUID id) {
  std::erase_if(withheld_, [&](const auto& entry) { return entry.first == id; });
}

std::vector<std::string> Script::CallNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls_) names.push_back(call.name);
  return names;
}

std::size_t Script::Count(std::string_view name) const {
  return std::ranges::count_if(calls_, [&](const Call& call) { return Matches(name, call.name); });
}

const Call& Script::Last(std::string_view name) const {
  const auto found =
      std::find_if(calls_.rbegin(), calls_.rend(), [&](const Call& call) { return Matches(name, call.name); });
  if (found == calls_.rend()) throw std::out_of_range("the host got no call of " + std::string(name));
  return *found;
}

std::optional<HRESULT> Script::Intercept(std::string_view object, std::string_view method,
                                         std::vector<std::string> arguments) {
  const std::size_t number = callsSoFar_++;
  if (!recording_ && faults_.empty() && actions_.empty()) return std::nullopt;

  const std::string name = std::string(object).append(".").append(method);
  if (recording_) calls_.push_back({name, std::move(arguments)});
  // A copy, because an action may change the script.
  for (const auto& [wanted, action] : std::vector(actions_)) {
    if (Matches(wanted, name)) action();
  }
  for (Fault& fault : faults_) {
    if (fault.times == 0 || number < fault.firstCall || !Matches(fault.name, name)) continue;
    --fault.times;
    SetDescription(fault.description);
    return fault.code;
  }
  return std::nullopt;
}

HRESULT Script::Availability(REFGUID id) const {
  const auto found = std::ranges::find_if(withheld_, [&](const auto& entry) { return entry.first == id; });
  return found == withheld_.end() ? S_OK : found->second;
}

}  // namespace StandIn
