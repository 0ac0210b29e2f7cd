#pragma once

#include "platform/windows.h"

#include "idl/host.h"
#include "platform/com_ptr.h"
#include "platform/com_types.h"
#include "requestprocessor/sdk_error.h"
#include "requestprocessor/verification/caller_verification.h"

// The answer to a host call, with the site that stands for its failure.
struct HostResult {
  HRESULT hr;
  Site site;
};

// The host interfaces of one session. Every operation uses the newest form that the host offers. A copy shares
// the objects, and keeps them usable when the original is released.
class HostSession {
 public:
  struct OpenArguments {
    BSTR fileName;
    FWFileMode mode;
    BSTR appId;
    BSTR appName;
    const CallerCertificate& caller;
    // Null unless the host takes preferences.
    SDKAuthPrefSettings* settings;
  };

  struct RequestArguments {
    BSTR fileName;
    BSTR appName;
    BSTR ticket;
    BSTR request;
    BSTR* response;
  };

  // Gets the host's request processor. It may succeed without one.
  [[nodiscard]] HRESULT Connect(IHostApplication& host);
  bool IsConnected() const { return static_cast<bool>(processor_); }

  bool TakesPreferences() const { return static_cast<bool>(processor4_); }
  // Only for a session that TakesPreferences().
  [[nodiscard]] HRESULT CreateAuthPrefSettings(Platform::ComPtr<SDKAuthPrefSettings>& settings) const;

  // These need a connected session.
  [[nodiscard]] HostResult OpenFile(IHostApplication& host, const OpenArguments& arguments);
  [[nodiscard]] HostResult ProcessXMLRequest(const RequestArguments& arguments) const;
  [[nodiscard]] HRESULT GetSupportedVersions(SAFEARRAY** versions) const;

  // What the host granted; fails with a host that does not tell.
  [[nodiscard]] HRESULT GetGrantedPreferences(Platform::ComPtr<SDKSessionAuthPrefs>& preferences) const;

  // Closes the file in the host and releases everything.
  [[nodiscard]] HRESULT CloseFile(IHostApplication& host, BSTR ticket);

  const Platform::ComPtr<ICompanyFile>& CompanyFile() const { return companyFile_; }
  // The oldest hosts give none.
  const Platform::ComPtr<ISDK3rdPartyAppInfo>& AppInfo() const { return appInfo_; }

 private:
  [[nodiscard]] HostResult OpenFileInOldHost(IHostApplication& host, const OpenArguments& arguments);
  [[nodiscard]] HostResult CheckAccess() const;

  Platform::ComPtr<SDKRequestProcessor> processor_;
  Platform::ComPtr<SDKRequestProcessor2> processor2_;
  Platform::ComPtr<SDKRequestProcessor3> processor3_;
  Platform::ComPtr<SDKRequestProcessor4> processor4_;
  Platform::ComPtr<SDKRequestProcessor5> processor5_;
  Platform::ComPtr<ICompanyFile> companyFile_;
  Platform::ComPtr<ISDK3rdPartyAppInfo> appInfo_;
};
