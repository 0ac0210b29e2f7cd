#include "util/network_info.h"

#include "platform/windows.h"

// clang-format off
#include <winsock2.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/cstring.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace Util {
namespace {

constexpr DWORD kAddressLifetimeMs = 5000;

struct CachedText {
  std::mutex lock;
  TString text;
  DWORD refreshedAt = 0;
};

TString GreatestAddress(const IP_ADAPTER_ADDRESSES* adapters, IFTYPE type) {
  TString greatest;
  for (const auto* adapter = adapters; adapter; adapter = adapter->Next) {
    if (adapter->IfType != type) continue;
    TString text;
    for (ULONG i = 0; i < std::min<ULONG>(adapter->PhysicalAddressLength, MAX_ADAPTER_ADDRESS_LENGTH); ++i)
      text += Platform::Format("%.2X", adapter->PhysicalAddress[i]).c_str();
    if (greatest.IsEmpty() || StrCompare(greatest.CStr(), text.CStr(), kIgnoreCase) == -1) greatest = text;
  }
  return greatest;
}

Status LookUpMachineName(const char* address, TString& name) {
  const unsigned long number = address ? inet_addr(address) : INADDR_NONE;
  if (number == INADDR_NONE) return Status(Status::kInvalidArgument, "Invalid IP Address - expected int.int.int.int");

  if (const hostent* host = gethostbyaddr(reinterpret_cast<const char*>(&number), sizeof number, AF_INET)) {
    name = host->h_name;
    return Status::Succeeded();
  }
  const int error = WSAGetLastError();
  Status status(Status::kFailed, "Util::GetMachineName error: WSAGetLastError=%WSAGetLastError%");
  status.SetAttribute("WSAGetLastError", error);
  return status;
}

}  // namespace

TString GetHostName() {
  static Platform::Immortal<CachedText> cache;
  const std::lock_guard lock(cache->lock);
  char name[MAX_PATH];
  if (cache->text.IsEmpty() && gethostname(name, MAX_PATH) == 0) cache->text = name;
  return cache->text;
}

TString GetLocalIPAddress() {
  static Platform::Immortal<CachedText> cache;
  const std::lock_guard lock(cache->lock);
  const DWORD now = GetTickCount();
  if (!cache->text.IsEmpty() && now >= cache->refreshedAt && now - cache->refreshedAt <= kAddressLifetimeMs)
    return cache->text;

  if (const TString address = GetHostIPAddress(GetHostName().CStr()); !address.IsEmpty()) {
    cache->text = address;
    cache->refreshedAt = GetTickCount();
  }
  return cache->text;
}

TString GetHostIPAddress(const char* hostName) {
  const hostent* host = hostName && *hostName ? gethostbyname(hostName) : nullptr;
  if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(host->h_addr_list[0]);
  return TString(Platform::Format("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]));
}

TString GetMachineName(const char* address) {
  const OpsFunctionTracer tracer(FW_HERE);
  TString name;
  ReportStatus(FW_HERE, LookUpMachineName(address, name));
  return name;
}

TString ChooseAdapterAddress(const IP_ADAPTER_ADDRESSES* adapters) {
  const TString wired = GreatestAddress(adapters, IF_TYPE_ETHERNET_CSMACD);
  return wired.IsEmpty() ? GreatestAddress(adapters, IF_TYPE_IEEE80211) : wired;
}

TString GetAdapterAddress() {
  // Adapters can appear between the call that tells the size and the next.
  constexpr int kAttempts = 3;
  constexpr ULONG kFirstSize = 15000;
  ULONG size = kFirstSize;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::unique_ptr<std::byte[]> buffer(new (std::nothrow) std::byte[size]);
    if (!buffer) break;
    auto* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get());
    const ULONG result = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, adapters, &size);
    if (result == ERROR_SUCCESS) return ChooseAdapterAddress(adapters);
    if (result != ERROR_BUFFER_OVERFLOW) break;
  }
  return {};
}

TString GetMachineId() {
  const TString address = GetAdapterAddress();
  return address.IsEmpty() ? GetHostName() : address;
}

}  // namespace Util
