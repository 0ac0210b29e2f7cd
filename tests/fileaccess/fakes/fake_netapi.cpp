// A server \\host with the shares "books" and "root", and one, "locked", that may not be asked about.
#include "platform/windows.h"

#include <lm.h>

#include <string_view>

extern "C" __declspec(dllexport) DWORD WINAPI
    NetShareGetInfo(wchar_t* server, wchar_t* share, DWORD level, BYTE** buffer) {
  const std::wstring_view name = share;
  if (server != std::wstring_view(L"\\\\host") || level != 502) return ERROR_INVALID_PARAMETER;
  if (name == L"locked") return ERROR_ACCESS_DENIED;
  if (name != L"books" && name != L"root") return NERR_NetNameNotFound;
  auto* info = new SHARE_INFO_502{};
  info->shi502_path = const_cast<wchar_t*>(name == L"books" ? L"D:\\Books  " : L"D:\\");
  *buffer = reinterpret_cast<BYTE*>(info);
  return NERR_Success;
}

extern "C" __declspec(dllexport) DWORD WINAPI NetApiBufferFree(void* buffer) {
  delete static_cast<SHARE_INFO_502*>(buffer);
  return NERR_Success;
}
