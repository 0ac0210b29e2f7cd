// The module and the stand-in are compiled from one IDL, so they would agree on a wrong position. These numbers and
// identifiers are the real host's.

#include "platform/windows.h"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "idl/host.h"
#include "platform/com_types.h"

namespace {

// GCC's pointer to a virtual method holds its offset in the table plus one.
template <class Method>
size_t PositionOf(Method method) {
  struct Parts {
    uintptr_t offsetPlusOne;
    ptrdiff_t adjustment;
  };
  return (std::bit_cast<Parts>(method).offsetPlusOne - 1) / sizeof(void*);
}

#define AT(position, method) \
  { #method, position, PositionOf(&method) }

const struct {
  const char* method;
  size_t expected;
  size_t compiled;
} kPositions[] = {
    AT(3, ICoLocatorClient::SmartGetFenwold),
    AT(7, IInstanceFinder::GetDataFileInfo),
    AT(8, IInstanceFinder::GetExecutableInfo),
    AT(9, IRunningInstanceFinder::FindAny),
    AT(10, IRunningInstanceFinder::FindByVersion),
    AT(11, IRunningInstanceFinder2::FindByVersionAndFlavor),
    AT(7, IInstallationFinder::FindForDataFile),
    AT(7, IRunningInstanceInfo::get_Flavor),
    AT(8, IRunningInstanceInfo::get_MajorVersion),
    AT(9, IDataFileInfo::get_DataFileVersion),
    AT(10, IInstallationInfo::get_ReleaseNumber),
    AT(11, IRunningInstanceInfo::get_SKUName),
    AT(12, IDataFileInfo::CanBeOpenedBy),
    AT(17, IInstallationInfo::Launch),
    AT(25, InstallationInfo2::LaunchWithCommandLine),
    AT(26, InstallationInfo3::Launch2),
    AT(17, IRunningInstanceInfo::get_Application),
    AT(8, IHostApplication::get_Version),
    AT(8, IHostVersion::get_Major),
    AT(13, IHostApplication::get_CurrentOrPreviousCompanyFileName),
    AT(14, IHostApplication::get_CompanyFileOpenMode),
    AT(15, IHostApplication::get_CompanyFileIsOpen),
    AT(23, IHostApplication::get_GlobalCommands),
    AT(29, IHostApplication::SetSDKAppName),
    AT(30, IHostApplication::get_RequestProcessor),
    AT(32, IHostApplication::SDKOpenFile),
    AT(33, IHostApplication::SDKCloseFile),
    AT(34, IHostApplication::get_ProductSKUName),
    AT(10, GlobalCommands::Execute),
    AT(11, GlobalCommands::CloseInstance),
    AT(37, IApp5::AttachSDKClient),
    AT(38, IApp5::DetachSDKClient),
    AT(39, IApp5::get_SDKClientCount),
    AT(7, SDKRequestProcessor::ProcessXMLRequest),
    AT(8, SDKRequestProcessor2::ProcessXMLRequest2),
    AT(9, SDKRequestProcessor2::SDKOpenFile2),
    AT(10, SDKRequestProcessor2::SDKCloseFile2),
    AT(11, SDKRequestProcessor3::get_SupportedVersions),
    AT(12, SDKRequestProcessor3::ProcessXMLRequest3),
    AT(13, SDKRequestProcessor3::SDKOpenFile3),
    AT(14, SDKRequestProcessor4::CreateAuthPrefSettings),
    AT(15, SDKRequestProcessor4::SDKOpenFile4),
    AT(16, SDKRequestProcessor5::ProcessXMLRequest5),
    AT(17, SDKRequestProcessor5::SDKCloseFile5),
    AT(7, SDKAuthPrefSettings::Initialize),
    AT(9, SDKAuthPrefSettings::PutIsReadOnly),
    AT(12, SDKAuthPrefSettings::PutUnattendedModePref),
    AT(15, SDKAuthPrefSettings::PutPersonalDataPref),
    AT(18, SDKAuthPrefSettings2::PutAuthFlags),
    AT(7, ISDK3rdPartyAppInfo::get_AppID),
    AT(8, ISDK3rdPartyAppInfo::get_AppName),
    AT(9, ISDK3rdPartyAppInfo::get_CertificateIssuer),
    AT(10, ISDK3rdPartyAppInfo::get_SerialNumber),
    AT(11, ISDK3rdPartyAppInfo::get_DeveloperName),
    AT(17, ISDK3rdPartyAppInfo::get_MayReadSensitiveData),
    AT(18, ISDK3rdPartyAppInfo::get_IsAccessAllowed),
    AT(19, ISDK3rdPartyAppInfo::get_MayRunUnattended),
    AT(23, ISDK3rdPartyAppInfo2::get_IsAccessAllowed2),
    AT(27, SDKSessionAuthPrefs::get_IsReadOnly),
    AT(28, SDKSessionAuthPrefs::get_UnattendedModePref),
    AT(29, SDKSessionAuthPrefs::get_PersonalDataPref),
    AT(60, ICompanyFile17::get_UsageSink),
    AT(9, IUsageSink::RecordEvent),
    AT(5, ISubscriptionManager::ProcessSubscription),
    AT(9, ISubscriptionManager::get_SupportedVersions),
    AT(7, ICallerIdentity::get_CallerPath),
    AT(8, IRemoteRequestProcessor::OpenConnection),
    AT(9, IOnlineRequestProcessor::CloseConnection),
};

TEST(HostInterfaces, HaveEveryMethodWhereTheHostHasIt) {
  for (const auto& row : kPositions) EXPECT_EQ(row.compiled, row.expected) << row.method;
}

TEST(HostInterfaces, CarryTheHostsIdentifiers) {
  const std::pair<GUID, const wchar_t*> identifiers[] = {
      {CLSID_RemoteRequestProcessor, L"{2B7F0D46-A1E3-4C98-B5A0-7D4E9C36F812}"},
      {IID_IRemoteRequestProcessor, L"{F05E8B2D-94C6-4A1B-8D37-0C6A2E9F51B4}"},
      {CLSID_OnlineRequestProcessor, L"{5A09E7B3-3C6D-4F82-A1D4-B8E3F07C6925}"},
      {IID_IOnlineRequestProcessor, L"{8C3A6F15-D7E2-4B04-9E81-F6B0A52D3C97}"},
      {CLSID_CoLocatorClient, L"{96D2A7E0-5F1B-4C84-B0E9-D3A6F28C1B47}"},
      {IID_ICoLocatorClient, L"{E4F81C0A-7B95-4D36-8A2E-19C7D6B0F5E3}"},
      {CLSID_InstanceFinder, L"{8E3B5D92-A0C7-4F61-B4E8-6D2F1A9C07B5}"},
      {IID_IInstanceFinder, L"{0F4D8B61-2C7E-4A93-B1D8-E5A0F63C29B7}"},
      {CLSID_RunningInstanceFinder, L"{27F9C4A0-E6B3-4D58-A1C7-9B0E5D38F6E2}"},
      {IID_IRunningInstanceFinder, L"{6B8F2C40-D1E7-4A95-A3B6-5E0C9F74D81B}"},
      {IID_IRunningInstanceFinder2, L"{D0E47A9B-35F8-4C1E-B69D-A2F3C810E57A}"},
      {CLSID_InstallationFinder, L"{C1E0F6B8-4D29-4A73-8E5F-D7A3B9026C14}"},
      {IID_IInstallationFinder, L"{A59E0D17-6C3B-4E48-9F72-C4D0B8E1A3F6}"},
      {IID_InstallationInfo2, L"{7F0A2B94-C3D6-4E81-B5E7-1A8C6F30D92E}"},
      {IID_InstallationInfo3, L"{1D6C3E8A-A47B-4F95-8C20-E9B1D5F7A046}"},
      {IID_IRunningInstanceInfo, L"{3E6B0C95-A8F2-4D17-9C5B-07E4D1A3F268}"},
      {IID_IHostApplication, L"{D6B1F093-2A8E-4C57-9F16-3E0C8B4A7D21}"},
      {IID_IApp5, L"{0C9E7A28-F5B4-4D61-8E03-A6D1F92B7C45}"},
      {IID_ISDK3rdPartyAppInfo2, L"{93E5D1B0-47A2-4F6C-8D19-E0B5A7C2F384}"},
      {IID_ICompanyFile17, L"{71A4C3E9-D08B-4F25-B6D7-E2F5190A8C63}"},
  };
  for (const auto& [compiled, expected] : identifiers) EXPECT_EQ(Platform::GuidText(compiled), expected);
}

}  // namespace
