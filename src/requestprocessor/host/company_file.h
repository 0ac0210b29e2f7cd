// What the host has open, set against what a client asks for.
#pragma once

#include "platform/windows.h"

#include <string>

#include "idl/host.h"
#include "requestprocessor/host/session_request.h"
#include "requestprocessor/sdk_error.h"

// Refuses a name that would reach the host as another path, or add arguments to its command line.
[[nodiscard]] HRESULT CheckRequestedFileName(const SessionRequest& request, ErrorReporter& errors);

// Before a session: the host must have no file open, or the requested one in an acceptable mode. With the user
// interface this waits until a file is open, and a host that was just `located` is first told to open it. Without a
// requested name, `fileName` receives that of the open file.
[[nodiscard]] HRESULT PrepareCompanyFile(IHostApplication& host, const SessionRequest& request, bool located,
                                         std::string& fileName, ErrorReporter& errors);

// During a session: the user may have closed the file or opened another.
[[nodiscard]] HRESULT CheckCompanyFileStillOpen(IHostApplication& host, const std::string& fileName,
                                                ErrorReporter& errors);
