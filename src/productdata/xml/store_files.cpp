/*
 * Maps each XML store to a record of its file's name, first content and folder, and shows the
 * message boxes for files that cannot be used. FileOf is the one place where stores are matched to
 * files, and the three public getters work from its answer. The folder comes from a registry
 * setting or else from a shell folder. The report functions share process-wide flags, so that
 * repeated failures do not repeat the boxes.
 */
#include "productdata/xml/store_files.h"

#include "platform/windows.h"

#include <shellapi.h>

#include <atomic>

#include "crypto/content/deployment.h"
#include "platform/folders.h"
#include "productdata/registry/registry_reader_writer.h"

namespace {

// The length matters as well as the content: on a first load, CFWXMLDataFile takes a file shorter
// than its template for a blank one and uses the template's text instead.
constexpr char kRegistrationTemplate[] =
    "<?xml version=\"1.0\" ?>\r\n<FWREG><FENWOLDREGISTRATION>\r\n</FENWOLDREGISTRATION>\r\n</FWREG>";
// Holds both branches, because a product store and a common store share each configuration file.
constexpr char kConfigurationTemplate[] =
    "<?xml version=\"1.0\" ?>\r\n<FWAPPCONFIG>\r\n<FENWOLD />\r\n<FENWOLDCOMMON />\r\n</FWAPPCONFIG>";

// `folderSetting` names a value at the root of the Common store, and `fallbackFolder` is the CSIDL
// to use when that value cannot be read.
struct StoreFile {
  const char* name;
  const char* newContent;
  const char* folderSetting;
  int fallbackFolder;
};

constexpr StoreFile kRegistrationFile = {"fwregistration.dat", kRegistrationTemplate, "CommonFilesDataPath",
                                         CSIDL_COMMON_APPDATA};
constexpr StoreFile kConfigFile = {"fwapp_config.dat", kConfigurationTemplate, "CommonFilesDataPath",
                                   CSIDL_COMMON_APPDATA};
constexpr StoreFile kUserConfigFile = {"fwapp_cuconfig.dat", kConfigurationTemplate, "CommonFilesUserDataPath",
                                       CSIDL_APPDATA};

constexpr char kBoxTitle[] = "Fenwold Error Message";
constexpr char kMsxmlText[] =
    "Fenwold has problem in accessing this registration file. \n"
    "Make sure MSXML has been installed on your system correctly.\n\n";
constexpr char kReadOnlyText[] =
    "Fenwold has problem in accessing this registration file. \n"
    "It may be Read-Only, if it is, ask your system administrator to make the file write accessible.\n\n";
constexpr char kDamagedFileText[] =
    "Fenwold has encountered an error reading the fwregistration.dat file.\n"
    "This can sometimes occur if the file is incomplete or damaged, or if a component on your computer (MSXML) has "
    "become damaged.\n\nWould you like to go online for help with this error?";
constexpr char kHelpPage[] = "/support/Search2.aspx?q=fwregistration.dat";

// Shared by the missing-MSXML and the unopenable-file reports, so whichever comes first silences
// the other. test_and_set is atomic, so two threads cannot both show a box.
std::atomic_flag accessMessageShown;
std::atomic_flag damagedFileMessageShown;

// The version plays no part: Registration has a file here even for versions whose data is in the
// registry. Registry stores and None give null.
const StoreFile* FileOf(StoreType store) {
  switch (store) {
    case StoreType::Registration:
      return &kRegistrationFile;
    case StoreType::ConfigProduct:
    case StoreType::ConfigCommon:
      return &kConfigFile;
    case StoreType::UserConfigProduct:
    case StoreType::UserConfigCommon:
      return &kUserConfigFile;
    default:
      return nullptr;
  }
}

// The setting is read from Common, which is a registry store, so finding an XML file's folder
// never needs an XML file. CSIDL_FLAG_CREATE covers the shell folder itself, not the subfolders
// appended below it.
std::string FolderOf(const StoreFile& file) {
  if (auto setting = ReadStoreRootValue(StoreType::Common, file.folderSetting)) return *setting;
  std::string folder;
  if (FAILED(Platform::GetShellFolder(file.fallbackFolder | CSIDL_FLAG_CREATE, folder))) return {};
  return folder + "\\COMMON FILES\\VARNIK\\FENWOLD\\";
}

void ShowDataFileError(const char* text, const std::string& path) {
  MessageBoxA(nullptr, (text + path).c_str(), kBoxTitle, MB_OK | MB_ICONERROR);
}

void ShowDataFileHelpPrompt(const char* text, const std::string& address) {
  if (MessageBoxA(nullptr, text, kBoxTitle, MB_YESNO | MB_ICONERROR) == IDYES) {
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

}  // namespace

const char* GetStoreFileName(StoreType store) { return FileOf(store) ? FileOf(store)->name : nullptr; }

const char* GetStoreFileTemplate(StoreType store) { return FileOf(store) ? FileOf(store)->newContent : nullptr; }

std::string GetStoreFilePath(StoreType store) {
  const StoreFile* file = FileOf(store);
  std::string path = file ? FolderOf(*file) : "";
  // Tested before a separator is added, or a failed folder lookup would turn into a path at the
  // root of the current drive.
  if (path.empty()) return path;
  // A setting may lack the final separator: "D:\Data" gives "D:\Data\fwregistration.dat", and
  // "D:/Data/" is used as it stands.
  if (!path.ends_with('\\') && !path.ends_with('/')) path += '\\';
  return path + file->name;
}

void ReportMissingMsxml(const std::string& path) {
  if (!accessMessageShown.test_and_set()) ShowDataFileError(kMsxmlText, path);
}

void ReportUnopenableFile(const std::string& path) {
  if (!accessMessageShown.test_and_set()) ShowDataFileError(kReadOnlyText, path);
}

void ReportDamagedFile() {
  if (!damagedFileMessageShown.test_and_set())
    ShowDataFileHelpPrompt(kDamagedFileText, std::string(SCE::Deployment::kHelpSite) + kHelpPage);
}
