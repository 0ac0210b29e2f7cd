// Settles where a connection leads: to a host on this machine, or to another request processor.

#include "productdata/app_param_utility.h"
#include "requestprocessor/com_method.h"
#include "requestprocessor/request_processor.h"

namespace {

// For a trusted signer any version will do; others need one that has the SDK.
bool IsHostInstalled(CallerTrust trust) {
  using Products = CAppParamUtility;
  if (trust == CallerTrust::TrustedSigner) {
    return Products::CountVersionFlavors(Products::kEveryVersion, true) != 0 ||
           Products::CountLegacyVersions(Products::kEveryVersion) != 0;
  }
  return !Products::GetVersionFlavors(Products::kEveryVersion).entries.empty() ||
         (IsRegistry32ViewEnabled() && !Products::GetVersionFlavors32(Products::kEveryVersion).entries.empty()) ||
         !Products::GetLegacyVersions(kFirstSdkVersion).entries.empty();
}

}  // namespace

HRESULT CRequestProcessor::get_ConnectionType(FWXMLRPConnectionType* type) {
  return ComMethod(type, [&] {
    DetectConnectionType();
    *type = connectionType_;
    return S_OK;
  });
}

// With nothing installed the connection is local all the same, and fails at its first session.
void CRequestProcessor::DetectConnectionType() {
  if (typeResolved_) return;
  typeResolved_ = true;
  connectionType_ = localFWD;
  if (!DetectLocalInstallation() && !FindRemoteRequestProcessor()) FindOnlineRequestProcessor();
}

std::string CRequestProcessor::ChooseConnectionType(long preference) {
  constexpr char kNoLocalHost[] = "Could not find installation of Fenwold that supports the SDK.";
  switch (preference) {
    case localFWD:
      if (redirection_ || (!typeResolved_ && !DetectLocalInstallation())) return kNoLocalHost;
      break;
    case localFWDLaunchUI:
      if (redirection_) return kNoLocalHost;
      if (!DetectLaunchUIInstallation())
        return "Could not find installation of Fenwold that supports launching with UI.";
      break;
    case remoteFWD:
      if (!FindRemoteRequestProcessor()) return kRemoteProcessor.NotInstalledText() + ".";
      break;
    case remoteFWOE:
      if (!FindOnlineRequestProcessor()) return kOnlineProcessor.NotInstalledText() + ".";
      break;
    default:
      return "Unknown OpenConnection2 connPref parameter.";
  }
  typeResolved_ = true;
  return {};
}

bool CRequestProcessor::DetectLocalInstallation() {
  if (FAILED(VerifyCallingApplication()) || !IsHostInstalled(caller_->trust)) return false;
  connectionType_ = localFWD;
  return true;
}

bool CRequestProcessor::DetectLaunchUIInstallation() {
  launchUi_ = DetectLocalInstallation();
  if (launchUi_) connectionType_ = localFWDLaunchUI;
  return launchUi_;
}

bool CRequestProcessor::RedirectTo(const RedirectTarget& target) {
  if (!redirection_.LeadsTo(target) && !redirection_.Find(target)) return false;
  connectionType_ = target.type;
  return true;
}
