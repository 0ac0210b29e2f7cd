#include "fileaccess/base_directory.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "fileaccess/path_text.h"
#include "platform/folders.h"
#include "platform/lifetime.h"

namespace {

struct ShellFolder {
  int id;
  int csidl;
  const char* below = "";
};

constexpr ShellFolder kShellFolders[] = {
    {BaseId::AdminTools, CSIDL_ADMINTOOLS},
    {BaseId::AdminToolsAlias, CSIDL_ADMINTOOLS},
    {BaseId::AppData, CSIDL_APPDATA},
    {BaseId::CommonAppData, CSIDL_COMMON_APPDATA},
    {BaseId::CommonDocuments, CSIDL_COMMON_DOCUMENTS},
    {BaseId::Cookies, CSIDL_COOKIES},
    {BaseId::History, CSIDL_HISTORY},
    {BaseId::InternetCache, CSIDL_INTERNET_CACHE},
    {BaseId::LocalAppData, CSIDL_LOCAL_APPDATA},
    {BaseId::Pictures, CSIDL_MYPICTURES},
    {BaseId::Documents, CSIDL_PERSONAL},
    {BaseId::ProgramFiles, CSIDL_PROGRAM_FILES},
    {BaseId::CommonProgramFiles, CSIDL_PROGRAM_FILES_COMMON},
    {BaseId::System, CSIDL_SYSTEM},
    {BaseId::Windows, CSIDL_WINDOWS},
    {BaseId::CompanyFiles, CSIDL_COMMON_DOCUMENTS, R"(Varnik\Fenwold\Company Files\)"},
};

// Lookups are short and frequent, so a waiting thread spins before it sleeps.
class MyCriticalSection {
 public:
  MyCriticalSection() { InitializeCriticalSectionAndSpinCount(&section_, kSpinCount); }
  MyCriticalSection(const MyCriticalSection&) = delete;
  MyCriticalSection& operator=(const MyCriticalSection&) = delete;
  ~MyCriticalSection() { DeleteCriticalSection(&section_); }

  void lock() { EnterCriticalSection(&section_); }
  void unlock() { LeaveCriticalSection(&section_); }

 private:
  static constexpr DWORD kSpinCount = 4000;
  CRITICAL_SECTION section_;
};

struct BaseDirectoryCache {
  MyCriticalSection lock;
  std::array<std::string, BaseId::Count> folders;  // an empty one is asked for again
};

BaseDirectoryCache& Cache() {
  static Platform::Immortal<BaseDirectoryCache> cache;
  return *cache;
}

bool IsBaseId(int id) { return id >= 0 && id < BaseId::Count; }

HRESULT AskShell(int id, std::string& folder) {
  const auto* row = std::ranges::find(kShellFolders, id, &ShellFolder::id);
  if (row == std::end(kShellFolders)) return E_FAIL;
  std::string path;
  const HRESULT result = Platform::GetShellFolder(row->csidl | CSIDL_FLAG_CREATE, path);
  if (SUCCEEDED(result)) folder = FileSystem::WithBackslash(path) + row->below;
  return result;
}

HRESULT Discover(int id, std::string& folder) {
  if (id == BaseId::Executable) {
    folder = Platform::ModuleFolder(nullptr);
  } else if (id == BaseId::Temp) {
    folder = Platform::TempFolder();
  } else if (id != BaseId::None) {
    return AskShell(id, folder);
  }
  return S_OK;
}

HRESULT LookUp(int id, std::string& folder) {
  if (!IsBaseId(id)) return E_FAIL;
  const std::lock_guard guard(Cache().lock);
  std::string& slot = Cache().folders[id];
  const HRESULT result = slot.empty() ? Discover(id, slot) : S_OK;
  folder = slot;
  return result;
}

}  // namespace

HRESULT GetBaseDirectory(int id, Util::TString& folder) {
  std::string found;
  const HRESULT result = LookUp(id, found);
  folder = found.c_str();
  return result;
}

std::string BaseDirectoryOrEmpty(int id) {
  std::string folder;
  LookUp(id, folder);
  return folder;
}

void SetBaseDirectory(int id, const Util::TString& path) {
  if (!IsBaseId(id)) return;
  std::string folder = FileSystem::FullPath(path.CStr()).value_or("");
  const std::lock_guard guard(Cache().lock);
  Cache().folders[id] = std::move(folder);
}
