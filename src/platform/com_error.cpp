#include "platform/com_error.h"

#include <new>

#include "platform/com_ptr.h"
#include "platform/com_types.h"
#include "platform/handle.h"
#include "platform/text.h"

namespace Platform {

std::string ComError::Message() const {
  char buffer[1024];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code_, 0,
                                      buffer, sizeof buffer, nullptr);
  if (length == 0) return Format("Unknown error 0x%lX", code_);
  const std::string_view text(buffer, length);
  return std::string(text.substr(0, text.find_last_not_of("\r\n") + 1));
}

void ThrowComError(HRESULT hr, IUnknown* object, REFIID interfaceId) {
  // Asking an object in another apartment is itself a call, which would clear the error information.
  std::wstring description = TakeErrorDescription().value_or(L"");
  const auto support = ComPtr(object).As<ISupportErrorInfo>();
  if (!support || support->InterfaceSupportsErrorInfo(interfaceId) != S_OK) description.clear();
  throw ComError(hr, std::move(description));
}

std::optional<std::wstring> TakeErrorDescription() {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return std::nullopt;
  Bstr description;
  if (FAILED(info->GetDescription(description.Put()))) return L"";
  return std::wstring(description.View());
}

void PostErrorInfo(REFCLSID classId, REFIID interfaceId, const std::wstring& description) {
  ComPtr<ICreateErrorInfo> info;
  if (FAILED(CreateErrorInfo(info.Put()))) return;
  info->SetGUID(interfaceId);
  if (TaskString progId; SUCCEEDED(ProgIDFromCLSID(classId, progId.Put()))) info->SetSource(progId.Get());
  info->SetDescription(const_cast<LPOLESTR>(description.c_str()));
  SetErrorInfo(0, info.As<IErrorInfo>().Get());
}

HRESULT ResultOfCurrentException() noexcept {
  // Whatever error information the thread holds describes something else.
  SetErrorInfo(0, nullptr);
  try {
    throw;
  } catch (const ComError& error) {
    return FAILED(error.Code()) ? error.Code() : E_UNEXPECTED;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace Platform
