#include "util/process_image_lookup.h"

#include <algorithm>

#include "platform/module.h"
#include "util/cstring.h"

using Util::TString;
using Util::TStringW;

namespace {

// PROCESS_ALL_ACCESS as every version of Windows understands it.
constexpr DWORD kProcessAccess = 0x1F0FFF;

void MakeUpper(TStringW& text) {
  CharUpperW(text.LendBuffer(0));
  text.ReturnBuffer();
}

// Brings a path into one spelling, or gives the empty text.
using PathForm = TString (*)(const TString& path);

TString Convert(decltype(&GetShortPathNameA) convert, const TString& path) {
  char converted[MAX_PATH];
  const DWORD length = convert(path.CStr(), converted, MAX_PATH);
  return length != 0 && length < MAX_PATH ? converted : "";
}

TString ShortForm(const TString& path) { return Convert(GetShortPathNameA, path); }
TString LongForm(const TString& path) { return Convert(GetLongPathNameA, path); }
TString AsGiven(const TString& path) { return path; }

PathForm ChooseForm(const TString& path) {
  if (!ShortForm(path).IsEmpty()) return ShortForm;
  return LongForm(path).IsEmpty() ? AsGiven : LongForm;
}

}  // namespace

void ProcessImageLookup::Load(const char* library) {
  toolhelp_.reset();
  getModuleFileName_ = nullptr;
  library_.Reset(LoadLibraryA(library));
}

template <class Function>
bool ProcessImageLookup::Bind(Function*& function, const char* name) const {
  function = Platform::FindExport<Function>(library_.Get(), name);
  return function != nullptr;
}

bool ProcessImageLookup::BindToolhelp() {
  Load("KERNEL32.DLL");
  Toolhelp calls{};
  if (Bind(calls.snapshot, "CreateToolhelp32Snapshot") && Bind(calls.firstModule, "Module32FirstW") &&
      Bind(calls.nextModule, "Module32NextW") && Bind(calls.firstProcess, "Process32FirstW") &&
      Bind(calls.nextProcess, "Process32NextW"))
    toolhelp_ = calls;
  return toolhelp_.has_value();
}

bool ProcessImageLookup::BindPsapi() {
  Load("PSAPI.DLL");
  return Bind(getModuleFileName_, "GetModuleFileNameExW");
}

bool ProcessImageLookup::GetProcessImagePath(uint32_t processId, TStringW& path, int maxLength) const {
  maxLength = std::clamp(maxLength, 0, MAX_PATH);
  if (toolhelp_) return AskToolhelp(processId, path, maxLength);
  return getModuleFileName_ && AskPsapi(processId, path, maxLength);
}

bool ProcessImageLookup::GetProcessImagePath(uint32_t processId, TString& path, int maxLength) const {
  TStringW wide;
  const bool found = GetProcessImagePath(processId, wide, maxLength);
  path = TString(wide.CStr());
  return found;
}

bool ProcessImageLookup::AskToolhelp(uint32_t processId, TStringW& path, int maxLength) const {
  const Platform::KernelHandle snapshot(toolhelp_->snapshot(TH32CS_SNAPMODULE, processId));
  if (!snapshot) return false;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = toolhelp_->firstModule(snapshot.Get(), &entry); more;
       more = toolhelp_->nextModule(snapshot.Get(), &entry)) {
    path.Assign(entry.szExePath, maxLength);
    MakeUpper(path);
    if (Util::StrFindW(path.CStr(), L".EXE", 0, Util::kExactCase)) return true;
  }
  return false;
}

bool ProcessImageLookup::AskPsapi(uint32_t processId, TStringW& path, int maxLength) const {
  const Platform::KernelHandle process(OpenProcess(kProcessAccess, FALSE, processId));
  if (!process) return false;
  wchar_t name[MAX_PATH + 1] = {};
  path = getModuleFileName_(process.Get(), nullptr, name, maxLength) != 0 ? name : L"";
  if (path.IsEmpty() || path[0] == L'?') return false;
  MakeUpper(path);
  return true;
}

bool ProcessImageLookup::IsImageRunning(const TString& path, bool* found) const {
  if (!found) return false;
  *found = false;
  if (!toolhelp_) return false;
  const Platform::KernelHandle snapshot(toolhelp_->snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;

  const PathForm form = ChooseForm(path);
  const TString wanted = form(path);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = toolhelp_->firstProcess(snapshot.Get(), &entry); more && !*found;
       more = toolhelp_->nextProcess(snapshot.Get(), &entry)) {
    TString image;
    *found = GetProcessImagePath(entry.th32ProcessID, image, MAX_PATH) && PathsEqual(form(image), wanted);
  }
  return true;
}

bool ProcessImageLookup::PathsEqual(const TString& left, const TString& right) {
  return Util::StrCompare(left.CStr(), right.CStr(), Util::kIgnoreCase) == 0;
}
