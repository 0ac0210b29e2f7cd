// The host that is at hand without a search: getting it, checking it and closing it.

#include "platform/text.h"
#include "requestprocessor/host/discovery.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/sdk_log.h"

using Platform::Bstr;
using Platform::ComError;
using Platform::ComPtr;

namespace {

ComPtr<IHostApplication> GetHostThroughLocator() {
  ComPtr<ICoLocatorClient> locator;
  Platform::ThrowIfFailed(
      CoCreateInstance(CLSID_CoLocatorClient, nullptr, CLSCTX_INPROC_SERVER, IID_ICoLocatorClient, locator.PutVoid()));
  return QueryHost<IHostApplication>(AskHost<ComPtr<IUnknown>>(locator, &ICoLocatorClient::SmartGetFenwold));
}

// The host at hand could not say what it is.
HRESULT FailToAsk(ErrorReporter& errors, const char* text, Site site) {
  return errors.FailLoggingSite(SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE, text, site);
}

HRESULT CompareWithFile(short hostVersion, const Bstr& hostSku, const std::string& fileName, ErrorReporter& errors) {
  const ErrorSafe file = GetDataFileInfo(CreateHostObject<IInstanceFinder>(CLSID_InstanceFinder), fileName);
  const auto fileVersion = AskHost<short>(file, &IDataFileInfo::get_MajorVersion);
  const Bstr fileSku = ReadSkuName(file);
  if (hostVersion == fileVersion && VarBstrCmp(hostSku.Get(), fileSku.Get(), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ) {
    kProcessorLog.Verbose("Opening the provided Fenwold data file with running instance for: " +
                          Platform::EscapeControlCharacters(fileName));
    return S_OK;
  }

  const std::string text = "Could not open the provided Fenwold data file with running instance " +
                           Platform::EscapeControlCharacters(fileName);
  return errors.FailLoggingSite(
      SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE, text, {883, "Failed on check for flavor "},
      Platform::Format("%d::%d == %s::%s - %s", hostVersion, fileVersion,
                       Platform::EscapeControlCharacters(hostSku.ToAnsi()).c_str(),
                       Platform::EscapeControlCharacters(fileSku.ToAnsi()).c_str(), text.c_str()));
}

}  // namespace

bool LocateHost(Host& host) {
  kProcessorLog.Verbose("Checking for CoLocatorClient::SmartGetFenwold");
  try {
    host.application = GetHostThroughLocator();
  } catch (const ComError&) {
    kProcessorLog.Verbose("corrupted FW interface");
    kProcessorLog.Verbose("Not in-proc request.");
  }
  if (!host.application) return false;

  kProcessorLog.Verbose("Got a Interface for CoLocatorClient::SmartGetFenwold");
  try {
    host.app5 = QueryHost<IApp5>(host.application);
    kProcessorLog.Verbose("Assigning to IApp5 Interface");
  } catch (const ComError&) {
    kProcessorLog.Verbose("failed to get IApp5");
  }
  return true;
}

HRESULT CheckHostMatchesFile(const Host& host, const std::string& fileName, ErrorReporter& errors) {
  ErrorSafe<ComPtr<IHostVersion>> version;
  if (FAILED(host.application->get_Version(version.Put())) || !version) {
    return FailToAsk(errors, "Failed on call to get_Version",
                     {827, "Failed on call to get_Version for Running Instance of FW"});
  }
  short majorVersion = 0;
  if (FAILED(version->get_Major(&majorVersion))) {
    return FailToAsk(errors, "Failed on call to get_Major",
                     {837, "Failed on call to get_Major for Running Instance of FW"});
  }
  Bstr skuName;
  if (FAILED(host.application->get_ProductSKUName(skuName.Put()))) {
    return FailToAsk(errors, "Failed on call to get_ProductSKUName", {853, "Failed on call to get_ProductSKUName"});
  }

  try {
    return CompareWithFile(majorVersion, skuName, fileName, errors);
  } catch (const ComError& error) {
    return ReportDataFileError(errors, error.Code(), fileName, 918);
  }
}

void CloseHostOfFile(const std::string& fileName) {
  const auto finder = CreateHostObject<IInstanceFinder>(CLSID_InstanceFinder);
  const auto majorVersion = AskHost<short>(GetDataFileInfo(finder, fileName), &IDataFileInfo::get_MajorVersion);
  kProcessorLog.Debug(Platform::Format("Closing FW with Version: %hd", majorVersion));
  AskHost<long>(QueryHost<GlobalCommands>(finder), &GlobalCommands::CloseInstance, majorVersion);
}
