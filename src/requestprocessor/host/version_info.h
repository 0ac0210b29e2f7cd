// What the host tells about a data file, an installation or a running instance. A failing call throws ComError.
#pragma once

#include "platform/windows.h"

#include <string>

#include "idl/host.h"
#include "platform/com_ptr.h"
#include "platform/com_types.h"
#include "requestprocessor/sdk_error.h"

// The oldest major version of the host that has the SDK.
constexpr short kFirstSdkVersion = 10;

struct VersionInfo {
  std::wstring flavor;
  short majorVersion = 0;
  short dataFileVersion = 0;
  short releaseNumber = 0;

  // As in "32.0R4".
  std::string VersionText() const;
};

VersionInfo ReadVersionInfo(const Platform::ComPtr<IVersionInfo>& source);
// The same with a debug line before each call, to show where a running host stopped answering.
VersionInfo ReadVersionInfoTraced(const Platform::ComPtr<IVersionInfo>& source);
Platform::Bstr ReadSkuName(const Platform::ComPtr<IVersionInfo>& source);

// A debug line: the lead, then as in "v32.0R4 (120), vesko", and the SKU name when the log is verbose.
void LogVersionInfo(const std::string& lead, const VersionInfo& info, const Platform::ComPtr<IVersionInfo>& source);

Platform::ComPtr<IDataFileInfo> GetDataFileInfo(const Platform::ComPtr<IInstanceFinder>& finder,
                                                const std::string& fileName);

// Reports why the InstanceFinder could not read a data file.
[[nodiscard]] HRESULT ReportDataFileError(ErrorReporter& errors, HRESULT hr, const std::string& fileName, int site);
