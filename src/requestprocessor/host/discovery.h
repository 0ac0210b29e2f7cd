// Finding a host that can open a company file, and starting one when none runs.
#pragma once

#include "platform/windows.h"

#include "idl/host.h"
#include "platform/com_ptr.h"
#include "requestprocessor/host/session_request.h"
#include "requestprocessor/host/version_info.h"
#include "requestprocessor/sdk_error.h"

// What a connection keeps of its host from one session to the next.
struct Host {
  Platform::ComPtr<IHostApplication> application;
  // Null with an older host.
  Platform::ComPtr<IApp5> app5;
  // The installation that was chosen for the last data file.
  VersionInfo lastInstallation;
};

// The quick way, which works where the host's locator can be loaded into this process. False when it gave no host.
bool LocateHost(Host& host);

struct SearchResult {
  HRESULT hr = S_OK;
  // What the client is to be told when `hr` is a failure.
  SdkError error = SDKERROR_COULD_NOT_START_FW;
};

// The thorough way, through the host's finders. It succeeds exactly when `host` has an application object afterwards.
[[nodiscard]] SearchResult BeginSessionInternal(const SessionRequest& request, Host& host, ErrorReporter& errors);

// Fails unless the host is of the data file's major version and SKU.
[[nodiscard]] HRESULT CheckHostMatchesFile(const Host& host, const std::string& fileName, ErrorReporter& errors);

// Asks the instance that serves this data file to close. Throws ComError.
void CloseHostOfFile(const std::string& fileName);
