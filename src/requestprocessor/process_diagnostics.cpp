#include "requestprocessor/process_diagnostics.h"

#include <versionhelpers.h>

#include <string>
#include <vector>

#include "platform/com_error.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "requestprocessor/os_description.h"
#include "requestprocessor/sdk_log.h"

using Platform::KernelHandle;

namespace {

void Require(BOOL succeeded) {
  if (!succeeded) throw Platform::ComError(HRESULT_FROM_WIN32(GetLastError()));
}

KernelHandle ProcessToken(DWORD access = TOKEN_QUERY) {
  KernelHandle token;
  Require(OpenProcessToken(GetCurrentProcess(), access, token.Put()));
  return token;
}

template <class Value>
Value TokenValue(const KernelHandle& token, TOKEN_INFORMATION_CLASS kind) {
  Value value = {};
  DWORD size = 0;
  Require(GetTokenInformation(token.Get(), kind, &value, sizeof value, &size));
  return value;
}

// Null stands for the token that this thread runs with.
bool IsAdministrator(HANDLE token) {
  alignas(SID) BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  Require(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
  BOOL isMember = FALSE;
  Require(CheckTokenMembership(token, administrators, &isMember));
  return isMember;
}

template <class Probe>
void RunProbe(const char* name, Probe probe) {
  try {
    probe();
  } catch (...) {
    kProcessorLog.Debug(std::string(name) + " - Not Applicable on this OS");
  }
}

void LogAnswer(const char* name, bool (*probe)(), const char* yes, const char* no) {
  RunProbe(name, [&] { probe() ? kProcessorLog.Info(yes) : kProcessorLog.Debug(no); });
}

}  // namespace

bool IsProcessElevated() { return TokenValue<TOKEN_ELEVATION>(ProcessToken(), TokenElevation).TokenIsElevated != 0; }

bool IsUserInAdminGroup() {
  const KernelHandle process = ProcessToken(TOKEN_QUERY | TOKEN_DUPLICATE);
  KernelHandle token;
  if (IsWindowsVistaOrGreater() &&
      TokenValue<TOKEN_ELEVATION_TYPE>(process, TokenElevationType) == TokenElevationTypeLimited) {
    token.Reset(TokenValue<TOKEN_LINKED_TOKEN>(process, TokenLinkedToken).LinkedToken);
  } else {
    Require(DuplicateToken(process.Get(), SecurityIdentification, token.Put()));
  }
  return IsAdministrator(token.Get());
}

bool IsRunAsAdmin() { return IsAdministrator(nullptr); }

DWORD GetProcessIntegrityLevel() {
  const KernelHandle token = ProcessToken();
  DWORD size = 0;
  Require(!GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &size) &&
          GetLastError() == ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> label(size);
  Require(GetTokenInformation(token.Get(), TokenIntegrityLevel, label.data(), size, &size));
  return *GetSidSubAuthority(reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid, 0);
}

void LogProcessDiagnostics() {
  GetOSDescription();
  LogAnswer("IsProcessElevated", IsProcessElevated, "Current Process is elevated", "Current Process is not elevated");
  LogAnswer("IsUserInAdminGroup", IsUserInAdminGroup, "Current User is in AdminGroup",
            "Current User is not in AdminGroup");
  LogAnswer("IsRunAsAdmin", IsRunAsAdmin, "Current Process is ran as Admin", "Current Process is not ran as Admin");
  RunProbe("GetProcessIntegrityLevel", [] {
    kProcessorLog.Info(Platform::Format("Current Process Integrity Level : %lX", GetProcessIntegrityLevel()));
  });
}
