#include "requestprocessor/host/company_file.h"

#include "fileaccess/same_file.h"
#include "platform/com_types.h"
#include "platform/text.h"
#include "requestprocessor/host/host_error.h"
#include "requestprocessor/sdk_log.h"

using Platform::Bstr;

namespace {

constexpr size_t kLongestFileName = 260;
constexpr int kUiPollRounds = 240;
constexpr DWORD kUiPollWait = 500;
constexpr DWORD kUiSettleWait = 1000;

HRESULT FailToGetFileName(ErrorReporter& errors, HRESULT cause) {
  return errors.FailAfter("SDKERROR_ERROR_GETTING_COMPANY_FILE_NAME", SDKERROR_ERROR_GETTING_COMPANY_FILE_NAME,
                          "Could not get the current company file name.", cause);
}

HRESULT RefuseFileName(const char* reason, ErrorReporter& errors) {
  return errors.Fail(SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE, reason,
                     {760, "Failed on SDKERROR_COULD_NOT_OPEN_FW_DATA_FILE - "});
}

HRESULT CheckCompanyFileName(const std::string& fileName, ErrorReporter& errors) {
  if (fileName.size() <= kLongestFileName && fileName.find('"') == fileName.npos) return S_OK;
  return RefuseFileName("The company file name is longer than 260 bytes or holds a double quote.", errors);
}

HRESULT OpenInUserInterface(IHostApplication& host, BSTR fileName, ErrorReporter& errors) {
  ErrorSafe<Platform::ComPtr<GlobalCommands>> commands;
  if (const HRESULT hr = host.get_GlobalCommands(commands.Put()); FAILED(hr) || !commands) {
    return errors.Fail(
        SDKERROR_INTERNAL_ERROR,
        "Failed getting an interface pointer when opening a Fenwold company file with UI. Cannot continue.",
        {966, "Failed on call to get_GlobalCommands - "}, hr);
  }
  const Bstr command(std::wstring(L"fww:open_specified_company?filename=").append(Platform::ViewOf(fileName)));
  const HRESULT hr = commands->Execute(command.Get());
  if (SUCCEEDED(hr)) return S_OK;
  if (hr == FWW_E_MODALSTATE) {
    return errors.Fail(
        SDKERROR_MODAL_DIALOG,
        "Failed opening a Fenwold company file with UI because Fenwold is in a modal state. Cannot continue.",
        {977, "Failed on call to raw_Execute with FWW_E_MODALSTATE - "}, hr);
  }
  return errors.Fail(SDKERROR_INTERNAL_ERROR,
                     "An internal error occured while trying to open a Fenwold company file with UI. Cannot continue.",
                     {981, "Failed on call to raw_Execute - "});
}

// The user may have to log in first.
HRESULT WaitUntilOpen(IHostApplication& host, VARIANT_BOOL& isOpen, ErrorReporter& errors) {
  for (int round = 0; round < kUiPollRounds; ++round) {
    if (isOpen) {
      Sleep(kUiSettleWait);
      return S_OK;
    }
    Sleep(kUiPollWait);
    if (FAILED(host.get_CompanyFileIsOpen(&isOpen))) isOpen = VARIANT_FALSE;
  }
  return errors.Fail(SDKERROR_UI_LAUNCH_TIMED_OUT,
                     "Timed out waiting for the Fenwold company file to open. Cannot continue.",
                     {997, "Timed out MODAL_DIALOG_DISMISSAL_TRIES - "});
}

HRESULT CheckOpenFile(IHostApplication& host, const SessionRequest& request, std::string& fileName,
                      ErrorReporter& errors) {
  kProcessorLog.Debug("Check if the requested company file is already open.");
  Bstr name;
  if (const HRESULT hr = host.get_CurrentOrPreviousCompanyFileName(name.Put()); FAILED(hr)) {
    return FailToGetFileName(errors, hr);
  }
  kProcessorLog.Debug("yes. It is open.");
  const sdk_string openFile(name.Get());
  if (!request.NamesFile()) {
    if (openFile.empty()) return FailToGetFileName(errors, S_OK);
    if (const HRESULT hr = CheckCompanyFileName(openFile.str(), errors); FAILED(hr)) return hr;
    fileName = openFile.str();
    return S_OK;
  }
  if (IsSameFile(request.fileName.c_str(), openFile.c_str())) return S_OK;
  return errors.Fail(
      SDKERROR_OTHER_DATA_FILE_OPEN,
      Platform::Format("The currently open company file \"%s\" doesn't match requested company file \"%s\"",
                       Platform::EscapeControlCharacters(openFile.str()).c_str(),
                       Platform::EscapeControlCharacters(request.fileName).c_str()),
      {1040, "Wrong Data File Opened - " + openFile.str() + " - "});
}

HRESULT CheckOpenMode(IHostApplication& host, FWFileMode wanted, ErrorReporter& errors) {
  if (wanted == fwFileOpenDoNotCare) return S_OK;
  long mode = 0;
  if (const HRESULT hr = host.get_CompanyFileOpenMode(&mode); FAILED(hr)) {
    errors.SetLastErrorText({1084, "Failed on call to get_CurrentOrPreviousCompanyFileName for fwFileOpenDoNotCare"});
    return FailToGetFileName(errors, hr);
  }
  const FWFileMode opposite = wanted == fwFileOpenSingleUser ? fwFileOpenMultiUser : fwFileOpenSingleUser;
  if (mode != opposite) return S_OK;
  constexpr const char* kModeNames[] = {"SingleUser", "MultiUser"};
  return errors.Fail(SDKERROR_OPEN_MODE_MISMATCH,
                     Platform::Format("The data file is open in the %s mode and it does not match the request to open "
                                      "the file in the %s mode. The request is rejected.",
                                      kModeNames[opposite], kModeNames[wanted]),
                     {1080, "Open Mode Mismatch - "});
}

}  // namespace

HRESULT CheckRequestedFileName(const SessionRequest& request, ErrorReporter& errors) {
  // The conversion puts look-alikes in place of missing characters, and the result may name another company's file.
  if (Platform::ToWide(request.fileName) != Platform::ViewOf(request.clientFileName)) {
    return RefuseFileName("The company file name holds a character that the ANSI code page lacks.", errors);
  }
  return CheckCompanyFileName(request.fileName, errors);
}

HRESULT PrepareCompanyFile(IHostApplication& host, const SessionRequest& request, bool located, std::string& fileName,
                           ErrorReporter& errors) {
  VARIANT_BOOL isOpen = VARIANT_FALSE;
  kProcessorLog.Verbose("Invoking CompanyFileIsOpen");
  HRESULT hr = host.get_CompanyFileIsOpen(&isOpen);
  kProcessorLog.Verbose("Invoked CompanyFileIsOpen");
  if (FAILED(hr)) {
    kProcessorLog.Verbose("Check for IsOpen");
    return FailToGetFileName(errors, hr);
  }
  kProcessorLog.Debug("get_CompanyFileIsOpen call successful");

  if (request.launchUi) {
    kProcessorLog.Debug("Launching with UI");
    if (located && !isOpen) hr = OpenInUserInterface(host, request.clientFileName, errors);
    if (SUCCEEDED(hr)) hr = WaitUntilOpen(host, isOpen, errors);
    if (FAILED(hr)) return hr;
  }
  if (!isOpen && !request.NamesFile()) {
    return errors.Fail(SDKERROR_NO_DATA_FILE_OPEN,
                       "There is no data file open and the data file name is not provided. Cannot continue.",
                       {1010, "No Data File Given - "});
  }

  kProcessorLog.Verbose("Check for IsOpen");
  if (!isOpen) return S_OK;
  hr = CheckOpenFile(host, request, fileName, errors);
  return FAILED(hr) ? hr : CheckOpenMode(host, request.mode, errors);
}

HRESULT CheckCompanyFileStillOpen(IHostApplication& host, const std::string& fileName, ErrorReporter& errors) {
  VARIANT_BOOL isOpen = VARIANT_FALSE;
  if (FAILED(host.get_CompanyFileIsOpen(&isOpen)) || isOpen != VARIANT_TRUE) {
    return errors.Fail(SDKERROR_INVALID_TICKET, "The data file is no longer open. Cannot continue.",
                       {386, "Failed on call to get_CompanyFileIsOpen: "});
  }
  Bstr name;
  const sdk_string openFile(SUCCEEDED(host.get_CurrentOrPreviousCompanyFileName(name.Put())) ? name.Get() : nullptr);
  if (!openFile.empty() && IsSameFile(fileName.c_str(), openFile.c_str())) return S_OK;

  kProcessorLog.Debug("Open in Begin Session:    " + Platform::EscapeControlCharacters(fileName));
  kProcessorLog.Debug("Currently open data file: " + Platform::EscapeControlCharacters(openFile.str()));
  return errors.Fail(SDKERROR_INVALID_TICKET, "The data file requested in BeginSession is no longer open.",
                     {407, "Failed on call to CompareFilePaths: "});
}
