#include "requestprocessor/host/version_info.h"

#include "platform/text.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/sdk_log.h"

using Platform::Bstr;
using Platform::ComPtr;

namespace {

constexpr HRESULT kFileOpenExclusively = 0x80040431;
constexpr HRESULT kFileVersionUnknown = 0x80040432;
constexpr HRESULT kFileUnreachable = 0x80040436;

const char* DataFileErrorText(HRESULT hr) {
  switch (hr) {
    case kFileOpenExclusively:
      return "Could not open the provided Fenwold data file. File already open in exclusive mode.";
    case kFileVersionUnknown:
      return "Could not determine the Fenwold data file version.";
    case kFileUnreachable:
      return "Could not open the provided Fenwold data file.\n"
             "\t\t\t\t\t\t\tThe file may not exist, or Fenwold may be unable to access the file over the network.\n"
             "\t\t\t\t\t\t\tFor more information on troubleshooting possible network-related issues, see the topic "
             "\"hosting network files\" in Fenwold Help.";
    default:
      return "Unknown FWInstanceFinder error.";
  }
}

}  // namespace

std::string VersionInfo::VersionText() const { return Platform::Format("%hd.0R%hd", majorVersion, releaseNumber); }

VersionInfo ReadVersionInfo(const ComPtr<IVersionInfo>& source) {
  return {.flavor = std::wstring(AskHost<Bstr>(source, &IVersionInfo::get_Flavor).View()),
          .majorVersion = AskHost<short>(source, &IVersionInfo::get_MajorVersion),
          .dataFileVersion = AskHost<short>(source, &IVersionInfo::get_DataFileVersion),
          .releaseNumber = AskHost<short>(source, &IVersionInfo::get_ReleaseNumber)};
}

VersionInfo ReadVersionInfoTraced(const ComPtr<IVersionInfo>& source) {
  VersionInfo info;
  kProcessorLog.Debug("GetmajorVersion");
  info.majorVersion = AskHost<short>(source, &IVersionInfo::get_MajorVersion);
  kProcessorLog.Debug("GetReleaseNumber");
  info.releaseNumber = AskHost<short>(source, &IVersionInfo::get_ReleaseNumber);
  kProcessorLog.Debug("Getflavor");
  info.flavor = AskHost<Bstr>(source, &IVersionInfo::get_Flavor).View();
  kProcessorLog.Debug("GetdataFileVersion");
  info.dataFileVersion = AskHost<short>(source, &IVersionInfo::get_DataFileVersion);
  return info;
}

Bstr ReadSkuName(const ComPtr<IVersionInfo>& source) { return AskHost<Bstr>(source, &IVersionInfo::get_SKUName); }

void LogVersionInfo(const std::string& lead, const VersionInfo& info, const ComPtr<IVersionInfo>& source) {
  const auto log = SdkLogFile::Instance();
  if (!log->IsDebugEnabled()) return;
  std::string line = lead + "v" + info.VersionText() + Platform::Format(" (%hd), ", info.dataFileVersion) +
                     Platform::EscapeControlCharacters(Platform::ToAnsi(info.flavor));
  if (log->IsVerboseEnabled()) line += ", " + Platform::EscapeControlCharacters(ReadSkuName(source).ToAnsi());
  kProcessorLog.Debug(line);
}

ComPtr<IDataFileInfo> GetDataFileInfo(const ComPtr<IInstanceFinder>& finder, const std::string& fileName) {
  return AskHost<ComPtr<IDataFileInfo>>(finder, &IInstanceFinder::GetDataFileInfo, Bstr(fileName).Get());
}

HRESULT ReportDataFileError(ErrorReporter& errors, HRESULT hr, const std::string& fileName, int site) {
  const std::string text = Platform::Format("%s File Name: \"%s\"", DataFileErrorText(hr),
                                            Platform::EscapeControlCharacters(fileName).c_str());
  return errors.FailLoggingSite(
      hr == kFileVersionUnknown ? SDKERROR_UNKNOWN_DATA_FILE_VERSION : SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE, text,
      {site, "Exception Caught - "}, text);
}
