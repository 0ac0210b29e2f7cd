/*
 * Gathers candidate folders from the registered products, then feeds the list files found there to
 * the certificate store. Install drives it all: it clears the state, collects folders from one or
 * two registry views, and passes the files of a folder one by one through InstallFile, AddCrlFile
 * and AddCrl. The provider is shared through a member, so it must be acquired before AddCrl opens
 * the store. Outcomes come back as CrlResult, and InstallFile decides by them whether the file is
 * deleted.
 */
#include "requestprocessor/verification/crl_installer.h"

#include <cstdlib>
#include <new>
#include <optional>

#include "platform/file.h"
#include "platform/text.h"
#include "productdata/app_param_utility.h"
#include "requestprocessor/verification/system_calls.h"

namespace {

constexpr SdkLogSource kLog("CRLInstaller");

// For an entry such as "29.0-vesko".
std::optional<std::string> FindProductFolder(const std::string& entry, AccessMode view) {
  const size_t dash = entry.find('-');
  if (dash == std::string::npos || entry.find('.') == std::string::npos) return std::nullopt;
  // atoi stops at the dot, so "29.0-vesko" gives version 29 and flavor "vesko".
  const auto flavor = CreateFlavorNode(StoreType::Product, std::atoi(entry.c_str()), &entry[dash + 1], view);
  std::string program, folder;
  if (!flavor || flavor->GetStringValue("Path", program) != DataStatus::Ok) return std::nullopt;
  if (CAppParamUtility::GetFolderOfPath(program, folder, MAX_PATH) != CAppParamUtility::FolderResult::Ok) {
    return std::nullopt;
  }
  return folder;
}

std::vector<std::string> FindCrlFiles(const std::string& folder) {
  kLog.Debug("CRL path is: " + Platform::EscapeControlCharacters(folder));
  const std::string pattern = folder + "*.crl";
  WIN32_FIND_DATAA found;
  const Platform::FindHandle search(FindFirstFileA(pattern.c_str(), &found));
  if (!search) {
    // A folder without matches gives this code. A folder that does not exist gives
    // ERROR_PATH_NOT_FOUND and is logged as a failure.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
      kLog.Debug("No new CRL files found.");
    } else {
      LogWin32Error(kLog, "Failed to find first CRL file.");
    }
    return {};
  }
  // The list is completed before InstallFile deletes anything, so the running search does not see
  // its folder change by our hand.
  std::vector<std::string> paths;
  do {
    // By its short name, the pattern also matches "list.crl_notes", which is not ours to delete.
    if (sdk_string(found.cFileName).ends_with_no_case(".crl")) paths.push_back(folder + found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
  return paths;
}

}  // namespace

CrlResult CCRLInstaller::Install() {
  Reset();
  CollectFolders();
  CrlResult result = CrlResult::Added;
  for (const std::string& folder : folders_) {
    const std::vector<std::string> paths = FindCrlFiles(folder);
    if (paths.empty()) continue;
    // Acquired after the test for files, so a run that finds none needs no provider. Without one,
    // the files of this and the later folders stay where they are.
    provider_ = AcquireVerifyingProvider();
    if (!provider_) {
      kLog.Error("Failed getting crypt context.");
      return CrlResult::NoProvider;
    }
    for (const std::string& path : paths) result = InstallFile(path);
  }
  return result;
}

void CCRLInstaller::Reset() {
  folders_.clear();
  provider_.Reset();
}

void CCRLInstaller::CollectFolders() {
  AddProductFolders(AccessMode::Read);
  // Duplicates are not removed: a folder that both views name is searched twice, the second time
  // for what the first pass left.
  if (IsRegistry32ViewEnabled()) AddProductFolders(AccessMode::Read32BitView);
}

void CCRLInstaller::AddProductFolders(AccessMode view) {
  const VersionList installed = view == AccessMode::Read32BitView
                                    ? CAppParamUtility::GetVersionFlavors32(CAppParamUtility::kEveryVersion)
                                    : CAppParamUtility::GetVersionFlavors(CAppParamUtility::kEveryVersion);
  for (const std::string& entry : installed.entries) {
    // The suffix has no leading backslash, so the product folder must end in one. Its own trailing
    // backslash lets FindCrlFiles append the pattern and the file names directly.
    if (const auto folder = FindProductFolder(entry, view)) folders_.push_back(*folder + "Components\\Services\\");
  }
}

CrlResult CCRLInstaller::InstallFile(const std::string& path) const {
  const CrlResult result = AddCrlFile(path);
  kLog.Debug((result == CrlResult::Added ? "Added CRL file " : "Failed to add CRL file ") +
             Platform::EscapeControlCharacters(path));
  // A file that is no list would fail again at the next run, so it goes too. Failures to open,
  // read or store may pass, so those files are kept. AddCrlFile has returned by now, and its file
  // handle with it.
  if (result == CrlResult::Added || result == CrlResult::NotACrl) DeleteFileA(path.c_str());
  return result;
}

CrlResult CCRLInstaller::AddCrlFile(const std::string& path) const try {
  const Platform::KernelHandle file = OpenForReading(kLog, path);
  if (!file) return CrlResult::CannotOpen;
  if (const auto encoded = Platform::ReadWholeFile(file.Get())) return AddCrl(*encoded);
  kLog.Error("Error reading file " + Platform::EscapeControlCharacters(path) + ".");
  return CrlResult::CannotRead;
} catch (const std::bad_alloc&) {
  kLog.Error("Failed allocating memory for encoded CRL.");
  return CrlResult::OutOfMemory;
}

CrlResult CCRLInstaller::AddCrl(const std::string& encoded) const {
  const auto* bytes = reinterpret_cast<const BYTE*>(encoded.data());
  const auto size = static_cast<DWORD>(encoded.size());
  // The context serves as a test of the format; the store is given the encoded bytes below.
  const CrlContext list(CertCreateCRLContext(kCertificateEncoding, bytes, size));
  if (!list) {
    LogWin32Error(kLog, "Failed to create CRL context.");
    return CrlResult::NotACrl;
  }
  const CertificateStore store(CertOpenSystemStoreW(provider_.Get(), L"My"));
  if (!store) {
    LogWin32Error(kLog, "Failed to open \"My\" system store.");
    return CrlResult::CannotOpenStore;
  }
  // Replacing lets a list be added again, for example when its file could not be deleted the last
  // time.
  if (!CertAddEncodedCRLToStore(store.Get(), kCertificateEncoding, bytes, size, CERT_STORE_ADD_REPLACE_EXISTING,
                                nullptr)) {
    LogWin32Error(kLog, "Failed to add CRL to the store.");
    return CrlResult::RefusedByStore;
  }
  return CrlResult::Added;
}
