#include "standin/host/host_object.h"

#include <cstring>

#include "platform/text.h"

namespace StandIn {

std::string ArgumentText(BSTR text) { return Platform::ToAnsi(Platform::BstrView(text), CP_UTF8); }
std::string ArgumentText(long number) { return std::to_string(number); }
std::string ArgumentText(short number) { return std::to_string(number); }
std::string ArgumentText(DATE date) { return Platform::Format("%.15g", date); }
std::string ArgumentText(IUnknown* object) { return object ? "object" : "null"; }

ScriptedIdentity::ScriptedIdentity(Host& host) : host_(host.shared_from_this()) { ++host_->liveObjects; }

ScriptedIdentity::~ScriptedIdentity() {
  // On Windows the last release of a proxy is a call to the host, and every such call clears the error information.
  SetErrorInfo(0, nullptr);
  if (--host_->liveObjects == 0) host_->OnLastObjectReleased();
}

HRESULT ScriptedIdentity::QueryInterface(REFIID askedId, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // An id from another process may lie unaligned in the call's buffer.
  IID id;
  std::memcpy(&id, &askedId, sizeof id);
  if (const HRESULT hr = host_->script.Availability(id); FAILED(hr)) return hr;
  if (id != IID_IUnknown) return inner_->QueryInterface(id, result);
  AddRef();
  *result = this;
  return S_OK;
}

ULONG ScriptedIdentity::AddRef() { return ++references_; }

ULONG ScriptedIdentity::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

}  // namespace StandIn
