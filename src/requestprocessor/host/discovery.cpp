#include "requestprocessor/host/discovery.h"

#include "platform/process.h"
#include "platform/text.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/host/host_process.h"
#include "requestprocessor/sdk_log.h"

using Platform::Bstr;
using Platform::ComError;
using Platform::ComPtr;
using Platform::Format;

namespace {

using Instance = ComPtr<IRunningInstanceInfo>;

constexpr short kUnknownDataFileVersion = -1;
constexpr int kLaunchAttempts = 5;
constexpr DWORD kShutdownWait = 500;

Bstr CommandLineFor(const SessionRequest& request) {
  const wchar_t* mode = request.mode == fwFileOpenSingleUser  ? L"-OSU "
                        : request.mode == fwFileOpenMultiUser ? L"-OMU "
                                                              : L"-D ";
  return Bstr(mode + Platform::AlwaysQuoteArgument(Platform::ToWide(request.fileName)));
}

// One search for a host. Each step that gives an HRESULT has reported its own failure.
class HostSearch {
 public:
  HostSearch(const SessionRequest& request, Host& host, ErrorReporter& errors)
      : request_(request), host_(host), errors_(errors) {}

  HRESULT Run();

 private:
  HRESULT InspectDataFile();
  HRESULT InspectRunningHost();
  HRESULT CheckVersions();
  HRESULT ChooseInstallation();
  HRESULT Launch();
  // S_FALSE asks for another attempt.
  HRESULT AttemptLaunch();
  HRESULT StartHost();
  HRESULT TakeApplication(const Instance& instance);

  Instance FindInstance() const;
  DWORD FindProcess() const;
  bool RunningHostIsLastInstallation() const;
  void LogStart() const;

  const SessionRequest& request_;
  Host& host_;
  ErrorReporter& errors_;

  const ComPtr<IInstanceFinder> instanceFinder_ = CreateHostObject<IInstanceFinder>(CLSID_InstanceFinder);
  const ComPtr<IRunningInstanceFinder> runningFinder_ =
      CreateHostObject<IRunningInstanceFinder>(CLSID_RunningInstanceFinder);
  const ComPtr<IInstallationFinder> installationFinder_ =
      CreateHostObject<IInstallationFinder>(CLSID_InstallationFinder);

  ComPtr<IDataFileInfo> file_;
  VersionInfo fileInfo_;
  Instance running_;
  VersionInfo runningInfo_;
  ComPtr<IInstallationInfo> installation_;
};

HRESULT HostSearch::Run() {
  for (const auto step : {&HostSearch::InspectDataFile, &HostSearch::InspectRunningHost, &HostSearch::CheckVersions,
                          &HostSearch::ChooseInstallation, &HostSearch::Launch}) {
    if (const HRESULT hr = (this->*step)(); FAILED(hr)) return hr;
  }
  return host_.application ? S_OK : E_FAIL;
}

HRESULT HostSearch::InspectDataFile() try {
  if (!request_.NamesFile()) {
    kProcessorLog.Debug("File info: no file provided.");
    return S_OK;
  }
  file_ = GetDataFileInfo(instanceFinder_, request_.fileName);
  if (!file_) {
    return errors_.Fail(
        SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE,
        "Could not open the provided Fenwold data file " + Platform::EscapeControlCharacters(request_.fileName),
        {2412, "Failed on SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE - "});
  }
  fileInfo_ = ReadVersionInfo(file_);
  LogVersionInfo("File info: \"" + Platform::EscapeControlCharacters(request_.fileName) + "\", ", fileInfo_, file_);
  return S_OK;
} catch (const ComError& error) {
  return ReportDataFileError(errors_, error.Code(), request_.fileName, 2460);
}

// The instance that fits the file best, or else any; null when none runs.
Instance HostSearch::FindInstance() const {
  if (fileInfo_.majorVersion > 0) {
    Instance match;
    HRESULT hr = E_NOINTERFACE;
    if (request_.exactHost) {
      kProcessorLog.Debug("Getting an instance of pRunningInfo for matching Major Version and Flavor");
      if (const auto finder = runningFinder_.As<IRunningInstanceFinder2>()) {
        hr = finder->FindByVersionAndFlavor(fileInfo_.majorVersion, Bstr(fileInfo_.flavor).Get(), match.Put());
      }
    } else {
      kProcessorLog.Debug("Getting an instance of pRunningInfo for matching Major Version");
      if (runningFinder_) hr = runningFinder_->FindByVersion(fileInfo_.majorVersion, match.Put());
    }
    if (SUCCEEDED(hr) && match) return match;
  }
  kProcessorLog.Debug("Getting an instance of pRunningInfo using pRunningInstanceFinder ");
  return AskHost<Instance>(runningFinder_, &IRunningInstanceFinder::FindAny);
}

HRESULT HostSearch::InspectRunningHost() try {
  running_ = FindInstance();
  if (!running_) {
    kProcessorLog.Debug("Fenwold is not running.");
    if (request_.NamesFile()) return S_OK;
    return errors_.Fail(SDKERROR_MISSING_DATA_FILE_NAME,
                        "Fenwold is not running and the data file name is not provided. Cannot continue.",
                        {2555, "Failed on SDKERROR_MISSING_DATA_FILE_NAME - "});
  }
  runningInfo_ = ReadVersionInfoTraced(running_);
  if (runningInfo_.majorVersion < kFirstSdkVersion) {
    return errors_.Fail(SDKERROR_FW_DOES_NOT_SUPPORT_SDK,
                        "The currently running Fenwold v" + runningInfo_.VersionText() + " does not support SDK.",
                        {2508, "Failed on SDKERROR_FW_DOES_NOT_SUPPORT_SDK - "});
  }
  LogVersionInfo("There is a running version of Fenwold: ", runningInfo_, running_);
  return S_OK;
} catch (const ComError&) {
  return errors_.Fail(SDKERROR_INTERNAL_ERROR,
                      "An internal error occured while looking for a running instance of Fenwold and its Version "
                      "Info. Cannot continue.",
                      {2540, "Failed on SDKERROR_INTERNAL_ERROR - "});
}

HRESULT HostSearch::CheckVersions() {
  if (!request_.NamesFile()) return S_OK;
  constexpr SdkError kMismatch = SDKERROR_FW_AND_DATAFILE_VERSIONS_DONT_MATCH;
  const std::string escapedName = Platform::EscapeControlCharacters(request_.fileName);
  const char* fileName = escapedName.c_str();
  if (fileInfo_.majorVersion < kFirstSdkVersion) {
    return errors_.Fail(
        kMismatch,
        Format("The provided data file %s was modified by Fenwold version %d and it is not supported by SDK.", fileName,
               fileInfo_.majorVersion),
        {2571, "Failed on SDKERROR_FW_AND_DATAFILE_VERSIONS_DONT_MATCH - "});
  }
  if (!running_) return S_OK;

  const std::string host = "The currently running Fenwold v" + runningInfo_.VersionText();
  const auto cannotWork = [&](short version) {
    return Format(" cannot work with the data file %s, which has the version number %d", fileName, version);
  };
  if (runningInfo_.dataFileVersion == kUnknownDataFileVersion) {
    if (runningInfo_.majorVersion == fileInfo_.majorVersion) return S_OK;
    errors_.MakeDataFileVersionMessage(fileInfo_.majorVersion);
    return errors_.Fail(kMismatch, host + cannotWork(fileInfo_.majorVersion),
                        {2611, "!fenwoldIsRunning - Failed on SDKERROR_FW_AND_DATAFILE_VERSIONS_DONT_MATCH  - "});
  }
  if (runningInfo_.dataFileVersion == fileInfo_.dataFileVersion) return S_OK;
  errors_.MakeDataFileVersionMessage(fileInfo_.majorVersion);
  return errors_.Fail(kMismatch,
                      host + Format(" was built to handle data file version %d and", runningInfo_.dataFileVersion) +
                          cannotWork(fileInfo_.dataFileVersion),
                      {2595, "fenwoldIsRunning - Failed on SDKERROR_FW_AND_DATAFILE_VERSIONS_DONT_MATCH  - "});
}

bool HostSearch::RunningHostIsLastInstallation() const {
  const VersionInfo& last = host_.lastInstallation;
  return last.majorVersion != 0 && last.majorVersion == runningInfo_.majorVersion &&
         last.dataFileVersion == runningInfo_.dataFileVersion &&
         AskHost<long>(file_, &IDataFileInfo::CanBeOpenedBy, ReadSkuName(running_).Get()) != 0;
}

HRESULT HostSearch::ChooseInstallation() try {
  if (!request_.NamesFile()) {
    host_.lastInstallation = runningInfo_;
  } else if (!RunningHostIsLastInstallation()) {
    installation_ = AskHost<ComPtr<IInstallationInfo>>(installationFinder_, &IInstallationFinder::FindForDataFile,
                                                       Bstr(request_.fileName).Get(), 1, 2, 1);
    host_.lastInstallation = ReadVersionInfo(installation_);
  }
  return S_OK;
} catch (const ComError&) {
  return errors_.Fail(SDKERROR_INTERNAL_ERROR,
                      "Could not find an instance that matches the provided FW data file. Cannot continue.",
                      {2680, "Exception Caught - SDKERROR_INTERNAL_ERROR  - "});
}

void HostSearch::LogStart() const {
  const std::string line = Format("Starting Fenwold (%slaunch)", running_ ? "no " : "");
  if (installation_) {
    LogVersionInfo(line + ": Install info: ", host_.lastInstallation, installation_);
  } else {
    kProcessorLog.Debug(line);
  }
}

HRESULT HostSearch::Launch() {
  if (host_.application) {
    kProcessorLog.Debug("Fenwold is already running.");
    return S_OK;
  }
  LogStart();
  kProcessorLog.Debug("Performing FW Launch Retries");
  HRESULT hr = S_FALSE;
  for (int attempt = 0; attempt < kLaunchAttempts && hr == S_FALSE; ++attempt) hr = AttemptLaunch();
  if (SUCCEEDED(hr)) kProcessorLog.Debug("Fenwold launch succeeded.");
  return hr;
}

DWORD HostSearch::FindProcess() const {
  if (!request_.exactHost) {
    kProcessorLog.Debug("Check FW process ID before calling instance finder to find it.");
    return FindRunningHostInstance(instanceFinder_, kAnyMajorVersion);
  }
  kProcessorLog.Debug(
      Format("Check FW process ID before calling instance finder to find it for major version: %d and Flavor: %s.",
             fileInfo_.majorVersion, Platform::EscapeControlCharacters(Platform::ToAnsi(fileInfo_.flavor)).c_str()));
  const Bstr skuName = file_ ? ReadSkuName(file_) : Bstr();
  return FindRunningHostInstance(instanceFinder_, fileInfo_.majorVersion, fileInfo_.flavor, skuName.View());
}

HRESULT HostSearch::AttemptLaunch() try {
  const DWORD process = FindProcess();
  if (process == kOtherSkuRunning) {
    return errors_.Fail(SDK_ERROR_MULTIPLE_SKU_INSTANCE_NOT_ALLOWED,
                        "Can't Open Fenwold. Fenwold already running in a flavor, which is not compatable. Only "
                        "Fenwold Orsen and Fenwold Corvantis can open two company files at once.",
                        {2738, "Error: SDK_ERROR_MULTIPLE_SKU_INSTANCE_NOT_ALLOWED - "});
  }
  kProcessorLog.Verbose(Format("FWW32.exe Proc Id: %lu", process));
  if (const Instance instance = FindInstance()) return TakeApplication(instance);

  if (process == kNoHostProcess) return StartHost();
  kProcessorLog.Info("Previous instance of FW is going down..! Wait and retry to get a new instance.");
  Sleep(kShutdownWait);
  return S_FALSE;
} catch (const ComError&) {
  return errors_.Fail(SDKERROR_INTERNAL_ERROR,
                      "An internal error occured while looking for a running instance of Fenwold. Cannot continue.",
                      {2790, "Exception Caught with SDKERROR_INTERNAL_ERROR  - "});
}

HRESULT HostSearch::StartHost() try {
  kProcessorLog.Info("Fenwold is not running currently");
  if (!request_.launchUi) {
    kProcessorLog.Info("Launch a new instance of Fenwold");
    return TakeApplication(
        request_.exactHost ? AskHost<Instance>(QueryHost<InstallationInfo3>(installation_), &InstallationInfo3::Launch2)
                           : AskHost<Instance>(installation_, &IInstallationInfo::Launch));
  }

  const auto installation = installation_.As<InstallationInfo2>();
  if (!installation) {
    return errors_.Fail(
        SDKERROR_INTERNAL_ERROR,
        "An internal error occured while attempting to open a Fenwold company file with UI. Cannot continue.",
        {2839, "Failed on getting InstallationInfo2 - SDKERROR_INTERNAL_ERROR - "});
  }
  return TakeApplication(
      AskHost<Instance>(installation, &InstallationInfo2::LaunchWithCommandLine, CommandLineFor(request_).Get()));
} catch (const ComError&) {
  kProcessorLog.Debug("Failed to launch FW, trying again...");
  return S_FALSE;
}

HRESULT HostSearch::TakeApplication(const Instance& instance) try {
  kProcessorLog.Info("Getting the IUnknown COM instance of FW");
  const auto object = AskHost<ComPtr<IUnknown>>(instance, &IRunningInstanceInfo::get_Application);
  kProcessorLog.Debug("Obtained the IUnknown COM instance of FW without an exception");
  auto application = QueryHost<IHostApplication>(object);
  host_.app5 = QueryHost<IApp5>(application);
  host_.application = std::move(application);
  return S_OK;
} catch (const ComError&) {
  return errors_.Fail(SDKERROR_INTERNAL_ERROR,
                      "An internal error occured while looking for a running instance of Fenwold and getting its COM "
                      "reference. Cannot continue.",
                      {2880, "Exception Caught while getting COM Reference - SDKERROR_INTERNAL_ERROR - "});
}

}  // namespace

SearchResult BeginSessionInternal(const SessionRequest& request, Host& host, ErrorReporter& errors) try {
  const HRESULT hr = HostSearch(request, host, errors).Run();
  return {hr, SdkErrorOf(hr).value_or(SDKERROR_COULD_NOT_START_FW)};
} catch (...) {
  const ComError error = CurrentComError();
  const std::wstring& description = error.Description();
  // Its own description alone, where the other handlers fall back on the system's message for its code.
  const HRESULT hr =
      errors.FailOnException(error.Code(), {2910, "General Exception Caught - "},
                             "ERROR: " + (description.empty() ? kNoErrorInformation : Platform::ToAnsi(description)));
  // Some of the host's own codes look like SDK errors, and mean something else.
  return {hr, SDKERROR_COULD_NOT_START_FW};
}
